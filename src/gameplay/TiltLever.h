// Tilt driving: on a device with a motion sensor, tilting it forward moves the speed lever up and
// tilting it back moves it down, at a rate that grows with the tilt, times the stored tilt
// sensitivity ("tiltsens", the settings slider's 0.2..2; 0 switches tilt off). The angle the
// device is held at when the level starts is the rest position, and a dead zone around it keeps
// a device held still from creeping. A finger on the lever always wins: while it is held, tilt
// does nothing. The sensitivity is read when the level starts.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Slider;

class TiltLever : public Component {
 public:
  Slider* lever = nullptr;
  float deadZone = 6;       // degrees either side of the rest position that do nothing
  float fullTilt = 25;      // degrees past the dead zone that move the lever fastest
  float travelSeconds = 2;  // the whole range, at the fastest, with sensitivity 1
  float sensitivity = 1;    // "tiltsens", as the level started

  void Start() override;
  void Update() override;

  static void Describe(ClassBuilder<TiltLever>& c);

 private:
  bool rested_ = false;
  float rest_ = 0;
  // Where tilt has the lever, between notches too, so a lever in gear still moves.
  float position_ = 0;
  float set_ = 0;  // the value tilt last gave the lever
};

}  // namespace ts
