/*
 * Builds a copy of a named object tree from its data file, hands the objects to a scene, and wakes
 * the root last, once ownership and parent are settled.
 */
#include "platform/core/Resources.h"

#include "platform/core/DataName.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneReader.h"

namespace ts {

GameObject* Resources::Instantiate(std::string_view name, GameObject* parent) {
  if (!IsPlainDataName(name)) {
    Log::Write("Instantiate: \"" + std::string(name) + "\" is not a resource name");
    return nullptr;
  }
  Engine& engine = Engine::Current();
  const std::string path = engine.dataDir() + "/resources/" + std::string(name) + ".json";
  Scene* scene = parent ? parent->scene() : engine.scenes().activeScene();
  // Reached when the parent has no scene, or when no parent is given and no scene is active.
  if (scene == nullptr) scene = engine.scenes().persistentScene();
  BuiltObjects built = SceneReader::ReadFile(path, scene, true);
  if (!built.error.empty()) {
    Log::Write(built.error);
    return nullptr;
  }
  // Taken before the loop below moves the owners out of the list.
  GameObject* root = built.objects.front().get();
  for (auto& object : built.objects) scene->Adopt(std::move(object));
  if (parent != nullptr) root->transform()->SetParent(parent->transform(), false);
  root->WakeHierarchy();
  return root;
}

}  // namespace ts
