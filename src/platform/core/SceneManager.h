// The scene list and scene loading: by name or by position, at the end of the frame or in the
// background with activation held until the game releases it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

class Scene;
class GameObject;

// The handle of a background load. While activation is held its progress stops at 0.9 and it never
// reports done; releasing it lets the new scene replace the running one.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  std::string name_;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  std::unique_ptr<Scene> staged_;
};

class SceneManager {
 public:
  // The scenes of the game in list order; position 0 starts the game.
  static const std::vector<std::string>& BuildList();
  // Position of a scene in the list, or -1.
  static int BuildIndexOf(std::string_view name);

  explicit SceneManager(std::string scenesDir);
  ~SceneManager();

  // Game loads: the running scene is replaced at the end of the frame.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  // Starts a background load; the handle stays valid until the engine goes away.
  AsyncOperation* LoadSceneAsync(std::string_view name);

  // Replaces the running scene at once (start-up and play scripts, between frames). Returns false
  // and keeps the running scene when the scene cannot be read; the error is logged.
  bool LoadNow(std::string_view name);

  Scene* activeScene() const { return active_.get(); }
  Scene* persistentScene() const { return persistent_.get(); }
  // The scenes whose objects take part in the frame: the active one and the persistent one.
  const std::vector<Scene*>& loadedScenes() const { return loaded_; }
  // How many scenes have replaced the running one since the engine started. A reload of the
  // running scene counts too, so what outlives scenes can tell a restarted level from the old one.
  unsigned long long sceneLoads() const { return sceneLoads_; }

  std::string FileOf(std::string_view name) const;

 private:
  // Scene changes happen where the frame order puts them.
  friend class Engine;
  // End of frame: a pending plain load, then one step of each background load.
  void EndOfFrame();
  // Unloads everything (engine shutdown).
  void UnloadAll();

  std::unique_ptr<Scene> Stage(const std::string& name, std::string& error);
  void Replace(std::unique_ptr<Scene> next);
  void Advance(AsyncOperation& op);
  static std::string NameOf(int buildIndex);
  void ListLoaded();

  std::string scenesDir_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Scene*> loaded_;  // kept with active_ and persistent_, so asking allocates nothing
  unsigned long long sceneLoads_ = 0;
  std::string pendingLoad_;
  bool hasPendingLoad_ = false;
  std::vector<std::unique_ptr<AsyncOperation>> asyncLoads_;
};

}  // namespace ts
