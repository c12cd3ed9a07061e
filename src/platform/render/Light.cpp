#include "platform/render/Light.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace ts {

namespace {

// The lights of one engine whose OnEnable has run.
class EnabledLights : public EngineSystem {
 public:
  void FixedStep() override {}
  std::vector<Light*> lights;
};

std::vector<Light*>& EnabledOf(Engine& engine) {
  return engine.system<EnabledLights>().lights;
}

}  // namespace

const Light* Light::sun() {
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return nullptr;
  const Light* best = nullptr;
  for (const Light* light : EnabledOf(*engine)) {
    // A light re-parented under an inactive object keeps its OnEnable but does not shine.
    if (light->type != Directional || !light->isActiveAndEnabled()) continue;
    if (best == nullptr || light->gameObject()->sceneOrder() < best->gameObject()->sceneOrder())
      best = light;
  }
  return best;
}

void Light::OnEnable() {
  EnabledOf(Engine::Current()).push_back(this);
}

void Light::OnDisable() {
  std::erase(EnabledOf(Engine::Current()), this);
}

void Light::Describe(ClassBuilder<Light>& c) {
  c.TS_FIELDS(Light, type, color, intensity);
}

}  // namespace ts
