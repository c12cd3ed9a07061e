#include "frontend/ScreenSteps.h"

#include "frontend/StoredValue.h"
#include "platform/ads/AdService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "state/StoredKeys.h"

namespace ts {

namespace {

// A fill-bar step waits this long, which takes two frames at 60 fps. The frame is the float step
// a 60 fps clock adds, so a step at that rate comes out as exactly one.
constexpr double kFillStepWait = 0.02;
constexpr double kFillStepAt60 = 2.0 * static_cast<double>(1.0f / Time::kReferenceFrameRate);

}  // namespace

void SetShown(GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

void SetLabel(Text* label, const std::string& text) {
  if (label != nullptr) label->text = text;
}

void PlayClip(AudioSource* source, const AudioClip* clip) {
  if (source != nullptr && clip != nullptr) source->PlayOneShot(clip);
}

std::string CashText() {
  return std::to_string(StoredCash());
}

void LogRewardedClosed(bool completed, const std::string& advertiser) {
  Log::Write("Closed rewarded from: " + advertiser + " -> Completed " +
             (completed ? "True" : "False"));
}

void RequestMenuVideo(std::function<void(bool, const std::string&)> onClosed) {
  Prefs::SetInt(keys::rewardvideo, 1);
  ShowRewardedOrSay(std::move(onClosed));
}

void ShowRewardedOrSay(std::function<void(bool, const std::string&)> onClosed) {
  if (!AdService::IsRewardedReady()) {
    Toast::Show("No video available right now");
    return;
  }
  AdService::ShowRewarded(std::move(onClosed));
}

// The reward is added to the clamped balance, so a stored -50 becomes 300, not 250. A video that
// was not completed is logged but leaves the balance alone.
bool PayForCashVideo(bool completed, const std::string& advertiser) {
  constexpr int kCashVideoReward = 300;
  LogRewardedClosed(completed, advertiser);
  if (!completed) return false;
  Prefs::SetInt(keys::score, StoredCash() + kCashVideoReward);
  return true;
}

// `scene` and `steps` are copied into the coroutine because it outlives the call; `handle` is only
// a pointer, so the field behind it must last until the load has started.
Sequence HeldLoad(std::string scene, HeldLoadSteps steps, AsyncOperation** handle) {
  co_await (steps.realtimeWait ? WaitRealtime(steps.wait) : Wait(steps.wait));
  AsyncOperation* load = Engine::Current().scenes().LoadSceneAsync(scene);
  *handle = load;
  if (load == nullptr) co_return;
  load->allowSceneActivation = false;
  // With activation held the load stays short of done, so this loop repeats the same harmless
  // switches each frame until the tap sets allowSceneActivation.
  while (!load->isDone()) {
    if (load->progress() >= 0.9f) {
      if (steps.captionFirst) {
        SetShown(steps.caption, false);
        SetShown(steps.tapToContinue, true);
      } else {
        SetShown(steps.tapToContinue, true);
        SetShown(steps.caption, false);
      }
    }
    co_await NextFrame();
  }
}

void ReleaseHeldLoad(AsyncOperation* handle) {
  if (handle != nullptr) handle->allowSceneActivation = true;
}

Sequence FillBarAdvance(Component* owner, Image* bar) {
  const double started = Time::time();
  co_await Wait(kFillStepWait);
  if (bar == nullptr) co_return;
  if (bar->fillAmount == 1.0f) {
    // A second advance started by a second press stops here too, so only one load is asked for.
    owner->StopAllCoroutines();
    LoadNeighbourScene(*owner, +1);
    co_return;
  }
  // A hundredth a step as at 60 fps, where the wait takes two frames; a slower rate takes longer
  // steps and fills more in each, so the bar fills in the same time at any rate.
  const double steps = (Time::time() - started) / kFillStepAt60;
  bar->SetFillAmount(bar->fillAmount + static_cast<float>(0.01 * steps));
  owner->StartCoroutine(FillBarAdvance(owner, bar));
}

void LoadNeighbourScene(const Component& owner, int offset) {
  const Scene* running = owner.gameObject()->scene();
  const int next = running->buildIndex() + offset;
  // In a list of 4 scenes, +1 from index 3 gives 4 and nothing loads; -1 from index 0 does nothing
  // either.
  if (next < 0 || next >= static_cast<int>(SceneManager::BuildList().size())) return;
  Engine::Current().scenes().LoadScene(next);
}

}  // namespace ts
