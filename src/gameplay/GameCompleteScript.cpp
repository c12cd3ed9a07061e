/*
 * Ends a level once, by completion or by failure: the done flag lets the first outcome through and
 * turns later ones away. An outcome stops the countdown and the time scale and shows its dialog;
 * completion also pays cash and moves the stored level on.
 */
#include "gameplay/GameCompleteScript.h"

#include "gameplay/SoundManager.h"
#include "gameplay/Timemanager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "state/Constants.h"
#include "state/StoredKeys.h"
#include "state/StoredSum.h"

namespace ts {

void GameCompleteScript::Start() {
  done = false;
  if (!Prefs::HasKey(keys::rateuscounter)) Prefs::SetInt(keys::rateuscounter, 0);
  if (Prefs::GetString(keys::video_unlock) == "true") SetActive(NextButton, false);
}

void GameCompleteScript::LevelComplete() {
  if (done) return;
  done = true;
  Timemanager::StopCountdown();
  Time::SetTimeScale(0);
  Log::Write("level complete");
  Constants::LevelOver = true;
  // The reward is 1100 plus a random part between 500 and 1000.
  Prefs::SetInt(keys::cash,
                SaturatedSum(Prefs::GetInt(keys::cash), Random::Range(500, 1000) + 1100));
  SetActive(LevelCompDialog, true);
  if (Prefs::GetString(keys::video_unlock) != "true") {
    if (Prefs::GetInt(keys::levelno) == 10) {
      Prefs::SetInt(keys::levelno, 1);
    } else {
      // From level 4 this stores 5 and marks level 5 as reached in the current mode; level 10 goes
      // back to 1 without a mark.
      const int next = SaturatedSum(Prefs::GetInt(keys::levelno), 1);
      Prefs::SetInt(keys::levelno, next);
      Prefs::SetInt(keys::ModeLevelReached(Prefs::GetInt(keys::ModeNo), next), 1);
    }
  }
  const int counter = Prefs::GetInt(keys::rateuscounter);
  const int nextCount = SaturatedSum(counter, 1);
  // The counter alternates between 0 and 1, as reaching 2 stores 0. A stored -1 is left alone.
  if (counter != -1) Prefs::SetInt(keys::rateuscounter, nextCount == 2 ? 0 : nextCount);
}

void GameCompleteScript::LevelFail() {
  if (done) return;
  Log::Write("level Fail");
  Timemanager::StopCountdown();
  SetActive(LevelFailDialog, true);
  Time::SetTimeScale(0);
  done = true;
  if (sound) sound->pauseSounds(false);
}

void GameCompleteScript::TimeUp() {
  if (done) return;
  Log::Write("Time up");
  LevelFail();
}

void GameCompleteScript::gameFail() {
  StartCoroutine(FailLater());
}

Sequence GameCompleteScript::FailLater() {
  // LevelFail tests done again after the wait, so a completion within these 1.2 seconds wins.
  co_await Wait(1.2);
  LevelFail();
}

void GameCompleteScript::Describe(ClassBuilder<GameCompleteScript>& c) {
  c.TS_FIELDS(GameCompleteScript, LevelCompDialog, LevelFailDialog, TimeUpDialog, RateUsDialoge,
              NextButton, sound, done, starscale)
      .TS_OPS(GameCompleteScript, LevelComplete, LevelFail, TimeUp, gameFail);
}

}  // namespace ts
