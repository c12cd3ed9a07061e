// The settings panel: sound effects, music, tilt sensitivity, transmission and shadows. Each
// switch stores its setting at once and applies it where it applies: the sound manager's sources
// and the graphics quality preset.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Slider;
class SoundManager;

class GameSettings : public Component {
 public:
  SoundManager* sound = nullptr;
  GameObject* soundActive = nullptr;
  GameObject* soundInActive = nullptr;
  GameObject* musicActive = nullptr;
  GameObject* musicInActive = nullptr;
  Slider* tiltslider = nullptr;
  GameObject* Automatic = nullptr;
  GameObject* Manual = nullptr;
  GameObject* ShadowOn = nullptr;
  GameObject* ShadowOff = nullptr;

  // The presets the shadow switch selects.
  static constexpr int kShadowsOffPreset = 3;
  static constexpr int kShadowsOnPreset = 4;

  void Start() override;

  void soundNext();
  void MusicNext();
  void TiltSensitivity();
  void TransmissionControl();
  void ShadowNext();
  void SetDefaultPrefs();

  static void Describe(ClassBuilder<GameSettings>& c);

 private:
  void ShowSound(bool on);
  void ShowMusic(bool on);
  void ShowShadows(bool on);
  void ShowTransmission(bool automatic);
};

}  // namespace ts
