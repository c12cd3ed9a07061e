#include "platform/render/Camera.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace ts {

namespace {

// The cameras of one engine whose OnEnable has run, so finding the main camera never walks the
// scene. Only those of loaded scenes count: a scene loading in the background has woken nothing.
class EnabledCameras : public EngineSystem {
 public:
  void FixedStep() override {}
  std::vector<Camera*> cameras;
};

std::vector<Camera*>& EnabledOf(Engine& engine) {
  return engine.system<EnabledCameras>().cameras;
}

// Scene order: the active scene before the persistent one, then the order within the scene.
bool ComesBefore(const Camera* a, const Camera* b, const Scene* persistent) {
  const bool aLater = a->gameObject()->scene() == persistent;
  const bool bLater = b->gameObject()->scene() == persistent;
  if (aLater != bLater) return bLater;
  return a->gameObject()->sceneOrder() < b->gameObject()->sceneOrder();
}

}  // namespace

Camera* Camera::main() {
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return nullptr;
  const Scene* persistent = engine->scenes().persistentScene();
  Camera* best = nullptr;
  for (Camera* camera : EnabledOf(*engine)) {
    // A camera re-parented under an inactive object keeps its OnEnable but is not shown.
    if (!camera->isActiveAndEnabled()) continue;
    if (best == nullptr || camera->depth > best->depth ||
        (camera->depth == best->depth && ComesBefore(camera, best, persistent)))
      best = camera;
  }
  return best;
}

void Camera::OnEnable() {
  EnabledOf(Engine::Current()).push_back(this);
}

void Camera::OnDisable() {
  std::erase(EnabledOf(Engine::Current()), this);
}

void Camera::Describe(ClassBuilder<Camera>& c) {
  c.TS_FIELDS(Camera, fieldOfView, nearClipPlane, farClipPlane, depth);
}

}  // namespace ts
