/*
 * Start fills in missing settings, then shows the stored ones and applies them. The sound, music
 * and shadow handlers read the stored value, show and apply the opposite, and store that. The Show
 * methods never write to the store, so Start can share them. The stored meanings differ: 1 is off
 * for sounds and music, but on for shadows.
 */
#include "frontend/GameSettings.h"

#include <cmath>

#include "frontend/ScreenSteps.h"
#include "gameplay/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Slider.h"
#include "state/StoredKeys.h"

namespace ts {

namespace {

// The stored transmission values. Start compares with kAutomatic alone, so any other number shows
// as manual.
constexpr int kAutomatic = 1;
constexpr int kManual = 2;

void ShowPair(GameObject* onPicture, GameObject* offPicture, bool on) {
  SetShown(onPicture, on);
  SetShown(offPicture, !on);
}

// Both switches read "off" only from a stored 1; anything else is on, as a fresh install is.
bool SwitchOn(const char* key) {
  return Prefs::GetInt(key) != 1;
}

void LogFound(const char* what, int value) {
  Log::Write(std::string(what) + std::to_string(value));
}

}  // namespace

// Writes only the keys that are absent, so a player's earlier choices survive each start.
void GameSettings::SetDefaultPrefs() {
  if (!Prefs::HasKey(keys::sounds)) Prefs::SetInt(keys::sounds, 0);
  if (!Prefs::HasKey(keys::music)) Prefs::SetInt(keys::music, 0);
  if (!Prefs::HasKey(keys::tiltsens)) Prefs::SetFloat(keys::tiltsens, 1.0f);
  if (!Prefs::HasKey(keys::transmission)) Prefs::SetInt(keys::transmission, kAutomatic);
  if (!Prefs::HasKey(keys::shadows)) {
    // Set together with the key, so that preset and stored value agree even when this is called
    // without Start, whose ShowShadows would otherwise apply it.
    QualitySettings::SetQualityLevel(kShadowsOffPreset, true);
    Prefs::SetInt(keys::shadows, 0);
  }
}

void GameSettings::Start() {
  SetDefaultPrefs();
  ShowSound(SwitchOn(keys::sounds));
  ShowMusic(SwitchOn(keys::music));
  // Only a stored 1 is on; any other value reads as off, the reverse of SwitchOn.
  ShowShadows(Prefs::GetInt(keys::shadows) == 1);
  if (tiltslider != nullptr) {
    const float stored = Prefs::GetFloat(keys::tiltsens, 1.0f);
    // A stored NaN or a value of another type would put the slider nowhere; it reads as 1.
    tiltslider->SetValue(std::isfinite(stored) ? stored : 1.0f);
  }
  ShowTransmission(Prefs::GetInt(keys::transmission) == kAutomatic);
}

void GameSettings::ShowSound(bool on) {
  ShowPair(soundActive, soundInActive, on);
  // Passes the switch state itself: true when sound is on.
  if (sound != nullptr) sound->PauseSound(on);
}

void GameSettings::ShowMusic(bool on) {
  ShowPair(musicActive, musicInActive, on);
  if (sound != nullptr) sound->PauseMusic(on);
}

void GameSettings::ShowShadows(bool on) {
  ShowPair(ShadowOn, ShadowOff, on);
  QualitySettings::SetQualityLevel(on ? kShadowsOnPreset : kShadowsOffPreset, true);
}

void GameSettings::ShowTransmission(bool automatic) {
  ShowPair(Automatic, Manual, automatic);
}

void GameSettings::soundNext() {
  const int found = Prefs::GetInt(keys::sounds);
  LogFound("sound pref in fun: ", found);
  // A stored 1 means off, so this press turns sound on and stores 0. Any other value counts as on,
  // as in SwitchOn: 0 or 7 turns sound off and stores 1.
  const bool turnOn = found == 1;
  ShowSound(turnOn);
  Prefs::SetInt(keys::sounds, turnOn ? 0 : 1);
}

void GameSettings::MusicNext() {
  const int found = Prefs::GetInt(keys::music);
  LogFound("music pref in fun: ", found);
  const bool turnOn = found == 1;
  ShowMusic(turnOn);
  Prefs::SetInt(keys::music, turnOn ? 0 : 1);
}

void GameSettings::TiltSensitivity() {
  // Only stores the slider's value; nothing is applied from here.
  if (tiltslider != nullptr) Prefs::SetFloat(keys::tiltsens, tiltslider->value());
}

void GameSettings::TransmissionControl() {
  // Follows the picture on show rather than the stored value.
  const bool manualShown = Manual != nullptr && Manual->activeSelf();
  LogFound("trans pref in fun: ", Prefs::GetInt(keys::transmission));
  // The new state is automatic exactly when manual was on show. A missing Manual picture counts as
  // not shown, so each press then stores manual.
  ShowTransmission(manualShown);
  Prefs::SetInt(keys::transmission, manualShown ? kAutomatic : kManual);
}

void GameSettings::ShadowNext() {
  const int found = Prefs::GetInt(keys::shadows);
  LogFound("shadows pref in fun: ", found);
  // Here 1 means on, so the test is the opposite of the one for sound: 0 or a stray 5 turns
  // shadows on and stores 1.
  const bool turnOn = found != 1;
  ShowShadows(turnOn);
  Prefs::SetInt(keys::shadows, turnOn ? 1 : 0);
}

void GameSettings::Describe(ClassBuilder<GameSettings>& c) {
  c.TS_FIELDS(GameSettings, sound, soundActive, soundInActive, musicActive, musicInActive,
              tiltslider, Automatic, Manual, ShadowOn, ShadowOff)
      .TS_OPS(GameSettings, soundNext, MusicNext, TiltSensitivity, TransmissionControl, ShadowNext,
              SetDefaultPrefs);
}

}  // namespace ts
