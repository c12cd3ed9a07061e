/*
 * Scores a finished level and plays its celebration. OnEnable does the one-off work: it turns the
 * seconds left into earned, passes the play time to Record and resets the counters. Update then
 * advances clock_, from which FillStars works out each star's size, while CountCash moves the
 * shown balance toward the stored one. Awake has to come first, since FillStars overwrites the
 * sizes that fullSizes_ is read from.
 */
#include "gameplay/LevelStars.h"

#include <algorithm>
#include <cmath>

#include "gameplay/GameController.h"
#include "gameplay/Timemanager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/StoredKeys.h"

namespace ts {

namespace {

// A star grows past its size and settles back, over `t` 0..1.
float Pop(float t) {
  // Rises to 1.2 at t = 0.7, then falls to 1: t = 0.35 gives 0.6 and t = 0.85 gives 1.1.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return t < 0.7f ? 1.2f * t / 0.7f : 1.2f - 0.2f * (t - 0.7f) / 0.3f;
}

// Gives 0 outside the list, so a level with no threshold entries earns three stars for any time
// left from 0 up.
float At(const std::vector<float>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : 0.0f;
}

}  // namespace

void LevelStars::Awake() {
  for (GameObject* star : stars) {
    const RectTransform* rect = star != nullptr ? star->GetComponent<RectTransform>() : nullptr;
    // A missing star or rect still gets an entry, which keeps fullSizes_ in step with stars.
    fullSizes_.push_back(rect != nullptr ? rect->sizeDelta : glm::vec2(0));
  }
}

int LevelStars::StarsFor(int level, float secondsLeft) const {
  if (secondsLeft >= At(threeStarsLeft, level)) return 3;
  if (secondsLeft >= At(twoStarsLeft, level)) return 2;
  return 1;
}

// The panel is shown by the level's completion: the time and the time left are those of now.
void LevelStars::OnEnable() {
  // With no controller the flag stays unset, so a later enable can still do the work.
  if (completed_ || GameController::inst == nullptr) return;
  completed_ = true;
  const GameController& level = *GameController::inst;
  const float left = Timemanager::instance != nullptr ? Timemanager::instance->time : 0.0f;
  earned = StarsFor(level.levelno, left);
  const int mode = Prefs::GetInt(keys::ModeNo);
  if (mode >= keys::kFirstMode && mode <= keys::kLastMode && level.levelno >= 0 &&
      level.levelno <= keys::LastLevel()) {
    Record(mode, level.levelno, static_cast<int>(std::trunc(level.totalTimePlay)));
  }
  // The completion adds its cash after showing the panel: the count starts from the balance
  // before it.
  cashShown_ = cashTarget_ = Prefs::GetInt(keys::score);
  if (cashText != nullptr) cashText->text = std::to_string(cashTarget_);
  for (GameObject* star : stars) SetActive(star, false);
  clock_ = 0;
  chimed_ = 0;
  cheered_ = false;
}

void LevelStars::Record(int mode, int level, int seconds) {
  const std::string starsKey = keys::ModeStars(mode, level);
  const std::string bestKey = keys::ModeBestTime(mode, level);
  if (Prefs::GetInt(starsKey) < earned) Prefs::SetInt(starsKey, earned);
  const bool first = !Prefs::HasKey(bestKey);
  const int best = first ? seconds : std::min(seconds, Prefs::GetInt(bestKey));
  // Has to be worked out before the store is written. With 95 stored, 90 beats it; an equal 95
  // does not, and the text reads BEST.
  const bool beaten = first || seconds < Prefs::GetInt(bestKey);
  if (beaten) Prefs::SetInt(bestKey, seconds);
  if (bestText != nullptr)
    bestText->text = beaten ? "NEW BEST " + GameController::MinutesAndSeconds(best)
                            : "BEST " + GameController::MinutesAndSeconds(best);
}

void LevelStars::OnApplicationFocus(bool focused) {
  focused_ = focused;
}

// The advert's notice before an interstitial, or the advert itself, covers the panel.
bool LevelStars::Held() const {
  const GameController* level = GameController::inst;
  return !focused_ ||
         (level != nullptr && level->adshow != nullptr && level->adshow->activeInHierarchy());
}

void LevelStars::Update() {
  if (!completed_ || Held()) return;
  const float dt = Time::unscaledDeltaTime();
  clock_ += dt;
  FillStars(clock_);
  CountCash(dt);
  // With three stars at 0.45 s the starts are 0.45, 0.9 and 1.35, and the fanfare comes at 1.8, as
  // the last star settles.
  const float end = starInterval * static_cast<float>(earned + 1);
  if (!cheered_ && clock_ >= end) {
    cheered_ = true;
    if (effects != nullptr && Prefs::GetInt(keys::sounds) != 1) effects->PlayOneShot(fanfareClip);
  }
}

void LevelStars::FillStars(float t) {
  const int count = std::min<int>(earned, static_cast<int>(stars.size()));
  for (int k = 0; k < count; ++k) {
    // The star's own progress: for k = 1 at t = 1.125 it is (1.125 - 0.9) / 0.45 = 0.5. It is
    // negative before the star's turn, and past 1 Pop holds the full size.
    const float local = (t - starInterval * static_cast<float>(k + 1)) / starInterval;
    if (local < 0 || stars[k] == nullptr) continue;
    SetActive(stars[k], true);
    if (auto* rect = stars[k]->GetComponent<RectTransform>())
      rect->sizeDelta = fullSizes_[k] * Pop(local);
    // chimed_ is the number of stars already chimed, so the sound comes once a star though the
    // size is set each frame.
    if (chimed_ <= k) {
      chimed_ = k + 1;
      if (effects != nullptr && Prefs::GetInt(keys::sounds) != 1) effects->PlayOneShot(starClip);
    }
  }
}

// Toward whatever the store holds now, so a double reward counts up as well; each new amount
// takes `countSeconds` to count.
void LevelStars::CountCash(float dt) {
  if (cashText == nullptr) return;
  const int to = Prefs::GetInt(keys::score);
  if (to != cashTarget_) {
    cashTarget_ = to;
    // From 200 to 500 in 1.2 s is 250 a second. The 0.01 floor keeps a countSeconds of 0 from
    // dividing by zero.
    cashSpeed_ = std::fabs(to - cashShown_) / std::max(countSeconds, 0.01f);
  }
  const double step = cashSpeed_ * dt;
  // min and max stop the count at the target, whichever side it comes from.
  cashShown_ = cashShown_ < to ? std::min<double>(to, cashShown_ + step)
                               : std::max<double>(to, cashShown_ - step);
  cashText->text = std::to_string(static_cast<long long>(std::llround(cashShown_)));
}

void LevelStars::Describe(ClassBuilder<LevelStars>& c) {
  c.TS_FIELDS(LevelStars, threeStarsLeft, twoStarsLeft, stars, cashText, bestText, effects,
              starClip, fanfareClip, starInterval, countSeconds, earned);
}

}  // namespace ts
