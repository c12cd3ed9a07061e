// The transmission setting at work on the speed lever: automatic ("transmission" 1, the default)
// leaves the lever smooth; manual (2) puts it in gear, five notches from stop to full speed, so the
// commanded speed steps. In manual each notch shows its mark and clicks as the lever reaches it.
// The setting is read when the level starts.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class AudioSource;
class GameObject;
class Slider;

class TransmissionLever : public Component {
 public:
  static constexpr int kManual = 2;

  Slider* lever = nullptr;
  GameObject* notchMarks = nullptr;  // shown in manual only
  AudioSource* click = nullptr;      // its clip sounds at each notch
  int notches = 5;
  bool manual = false;  // what the level started with

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(ClassBuilder<TransmissionLever>& c);

 private:
  void Notched(float value);
};

}  // namespace ts
