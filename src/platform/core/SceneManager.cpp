/*
 * Swaps the active scene for another read from its data file, while a persistent scene stays
 * loaded beside it. LoadScene and LoadSceneAsync only record a request; EndOfFrame acts on it, so
 * objects are not torn down in the middle of the call that asked. Both routes build the next scene
 * with Stage, then hand it to Replace, which tears down the old one and wakes the new.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/DataName.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneReader.h"

namespace ts {

// The order is the build index: "Splash" is 0 and "gameplay" is 4, so reordering changes what
// LoadScene(int) loads.
const std::vector<std::string>& SceneManager::BuildList() {
  static const std::vector<std::string> list{"Splash", "MainMenu", "Trainselection",
                                             "Levelselection", "gameplay"};
  return list;
}

int SceneManager::BuildIndexOf(std::string_view name) {
  const auto& list = BuildList();
  auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::string SceneManager::NameOf(int buildIndex) {
  const auto& list = BuildList();
  return buildIndex >= 0 && buildIndex < static_cast<int>(list.size()) ? list[buildIndex] : "";
}

SceneManager::SceneManager(std::string scenesDir)
    : scenesDir_(std::move(scenesDir)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  ListLoaded();
}

SceneManager::~SceneManager() = default;

std::string SceneManager::FileOf(std::string_view name) const {
  return scenesDir_ + "/" + std::string(name) + ".json";
}

// Holds raw pointers, so it must run after each change to active_ or persistent_.
void SceneManager::ListLoaded() {
  loaded_.clear();
  if (active_) loaded_.push_back(active_.get());
  loaded_.push_back(persistent_.get());
}

// A second request before the end of the frame replaces the first.
void SceneManager::LoadScene(std::string_view name) {
  pendingLoad_ = std::string(name);
  hasPendingLoad_ = true;
}

void SceneManager::LoadScene(int buildIndex) {
  const std::string name = NameOf(buildIndex);
  if (name.empty()) {
    Log::Write("LoadScene: no scene at position " + std::to_string(buildIndex));
    return;
  }
  LoadScene(name);
}

AsyncOperation* SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_unique<AsyncOperation>();
  op->name_ = std::string(name);
  asyncLoads_.push_back(std::move(op));
  // The operation has its own heap allocation, so this pointer survives growth of the list.
  return asyncLoads_.back().get();
}

bool SceneManager::LoadNow(std::string_view name) {
  std::string error;
  std::unique_ptr<Scene> next = Stage(std::string(name), error);
  if (!next) {
    Log::Write(error);
    return false;
  }
  Replace(std::move(next));
  return true;
}

// Touches no member, so a failed read leaves the active scene running.
std::unique_ptr<Scene> SceneManager::Stage(const std::string& name, std::string& error) {
  if (!IsPlainDataName(name)) {
    error = "LoadScene: \"" + name + "\" is not a scene name";
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(name, BuildIndexOf(name));
  BuiltObjects built = SceneReader::ReadFile(FileOf(name), scene.get());
  if (!built.error.empty()) {
    error = built.error;
    return nullptr;
  }
  scene->AdoptAll(std::move(built.objects));
  return scene;
}

void SceneManager::Replace(std::unique_ptr<Scene> next) {
  Engine& engine = Engine::Current();
  if (active_) {
    engine.TearDown(*active_);
    active_.reset();
    ListLoaded();
  }
  active_ = std::move(next);
  ++sceneLoads_;
  ListLoaded();
  // Roots taken first: an Awake that creates objects must not disturb the walk.
  for (GameObject* root : active_->roots()) root->WakeHierarchy();
}

void SceneManager::EndOfFrame() {
  if (hasPendingLoad_) {
    // Cleared before loading, so a LoadScene called from an Awake of the new scene is kept for the
    // next EndOfFrame.
    hasPendingLoad_ = false;
    LoadNow(pendingLoad_);
  }
  // Background loads finish one at a time, in the order they were asked for.
  for (auto& op : asyncLoads_) {
    if (op->done_ || op->failed_) continue;
    Advance(*op);
    // Leaving here also matters because an Awake may have added to asyncLoads_, invalidating the
    // iteration. A staged load still awaiting activation holds back those behind it.
    break;
  }
}

void SceneManager::Advance(AsyncOperation& op) {
  if (!op.staged_) {
    std::string error;
    op.staged_ = Stage(op.name_, error);
    if (!op.staged_) {
      // A scene that cannot be read never reaches 0.9: the screen that waits for it keeps waiting.
      Log::Write(error);
      op.failed_ = true;
      return;
    }
    op.progress_ = 0.9f;
    // Activation comes at the next EndOfFrame at the earliest, even when already allowed.
    return;
  }
  if (!op.allowSceneActivation) return;
  Replace(std::move(op.staged_));
  op.progress_ = 1.0f;
  op.done_ = true;
}

void SceneManager::UnloadAll() {
  Engine& engine = Engine::Current();
  for (auto& op : asyncLoads_) op->staged_.reset();
  if (active_) {
    engine.TearDown(*active_);
    active_.reset();
    ListLoaded();
  }
  engine.TearDown(*persistent_);
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  ListLoaded();
}

}  // namespace ts
