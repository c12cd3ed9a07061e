#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace ts {

Camera* Camera::main() {
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return nullptr;
  Camera* best = nullptr;
  for (Scene* scene : engine->scenes().loadedScenes()) {
    for (const auto& object : scene->objects()) {
      for (Camera* camera : object->GetComponents<Camera>()) {
        if (camera->isActiveAndEnabled() && (best == nullptr || camera->depth > best->depth))
          best = camera;
      }
    }
  }
  return best;
}

void Camera::Describe(ClassBuilder<Camera>& c) {
  c.field(TS_NAMED(Camera, fieldOfView))
      .field(TS_NAMED(Camera, nearClipPlane))
      .field(TS_NAMED(Camera, farClipPlane))
      .field(TS_NAMED(Camera, depth));
}

}  // namespace ts
