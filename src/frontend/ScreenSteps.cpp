#include "frontend/ScreenSteps.h"

#include "frontend/StoredValue.h"
#include "platform/ads/AdService.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "state/StoredKeys.h"

namespace ts {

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

bool PayForCashVideo(bool completed, const std::string& advertiser) {
  constexpr int kCashVideoReward = 300;
  LogRewardedClosed(completed, advertiser);
  if (!completed) return false;
  Prefs::SetInt(keys::score, StoredCash() + kCashVideoReward);
  return true;
}

Sequence HeldLoad(std::string scene, HeldLoadSteps steps, AsyncOperation** handle) {
  co_await (steps.realtimeWait ? WaitRealtime(steps.wait) : Wait(steps.wait));
  AsyncOperation* load = Engine::Current().scenes().LoadSceneAsync(scene);
  *handle = load;
  if (load == nullptr) co_return;
  load->allowSceneActivation = false;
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

Sequence FillBarAdvance(Component* owner, Image* bar) {
  co_await Wait(0.02);
  if (bar == nullptr) co_return;
  if (bar->fillAmount == 1.0f) {
    // A second advance started by a second press stops here too, so only one load is asked for.
    owner->StopAllCoroutines();
    LoadNeighbourScene(*owner, +1);
    co_return;
  }
  bar->SetFillAmount(bar->fillAmount + 0.01f);
  owner->StartCoroutine(FillBarAdvance(owner, bar));
}

void LoadNeighbourScene(const Component& owner, int offset) {
  const Scene* running = owner.gameObject()->scene();
  const int next = running->buildIndex() + offset;
  if (next < 0 || next >= static_cast<int>(SceneManager::BuildList().size())) return;
  Engine::Current().scenes().LoadScene(next);
}

}  // namespace ts
