// The game's own front-end scenes from data/, an engine on them, and a fresh in-memory store,
// so each test plays a screen exactly as the player gets it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/Components.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/Prefs.h"
#include "support/EngineFixture.h"

namespace ts {

class FrontendFixture : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterAllComponents();
    Prefs::Use(nullptr);
  }

  void TearDown() override {
    EngineFixture::TearDown();
    AdService::Reset();
    Prefs::Use(nullptr);
  }

  // A fresh engine that starts the scene `name`, then one frame so every Start has run. `before`
  // runs on the new engine first (a new engine puts every static back, so flags are set there).
  // The ad components exist as in the game, on a network where no unit fills: a test that wants
  // an advert sets the fill in `before`, so that the first loads get one, and waits for them.
  void Start(const std::string& name, const std::function<void()>& before = {}) {
    engine_.reset();
    Log::Clear();
    StartEngine(TRACKSIDE_SOURCE_DIR "/data");
    AdService::Reset();
    AdNetwork::StartScripted();
    CreateAdComponents();
    if (before) before();
    ASSERT_TRUE(engine_->scenes().LoadNow(name))
        << (Log::Lines().empty() ? "" : Log::Lines().back());
    Frames(1);
  }

  void Seconds(double seconds, float step = 1.0f / 60.0f) {
    Frames(static_cast<int>(seconds / step + 0.5), step);
  }

  // The first loads of the ad network end.
  void WaitForAdverts() { Seconds(AdNetwork::settings().delay + 0.1); }
  // Interstitials the network put on screen since the engine started, over every unit.
  static int InterstitialsShown() {
    int shown = 0;
    for (const std::string& unit : AdNetwork::settings().units.OfKind(AdKind::Interstitial))
      shown += AdNetwork::Shown(unit);
    return shown;
  }
  // The full-screen advert on show runs to its end, and its handler reaches the game.
  void WatchAdvert() {
    while (AdNetwork::ShowingAny()) Frames(1);
    Frames(2);
  }

  std::string SceneName() const { return engine_->scenes().activeScene()->name(); }

  static bool Shown(const GameObject* object) {
    return object != nullptr && object->activeInHierarchy();
  }
  // The component on the active object at `path`.
  template <class T>
  T* Get(const std::string& path) const {
    GameObject* object = GameObject::Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object ? object->GetComponent<T>() : nullptr;
  }

  int LinesWith(const std::string& text) const {
    int count = 0;
    for (std::string_view line : Log::Lines()) count += line.find(text) != std::string::npos;
    return count;
  }
};

}  // namespace ts
