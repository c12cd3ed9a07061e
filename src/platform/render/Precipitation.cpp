#include "platform/render/Precipitation.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Shape.h"

namespace ts {

namespace {

// Wraps `v` into [centre - half, centre + half).
float Wrap(float v, float centre, float half) {
  const float span = 2 * half;
  return centre - half + std::fmod(std::fmod(v - (centre - half), span) + span, span);
}

}  // namespace

void Precipitation::MakeDrops() {
  Scene* scene = gameObject()->scene();
  for (int i = 0; i < count; ++i) {
    GameObject* drop = scene->CreateObject("Drop" + std::to_string(i), gameObject());
    auto* shape = drop->AddComponent<Shape>();
    shape->shape = dropSize.x == dropSize.y ? "sphere" : "box";
    shape->color = color;
    shape->size = dropSize;
    shape->castShadow = false;
    const glm::vec3 at{Random::Range(-1000, 1000) / 1000.0f, Random::Range(-1000, 1000) / 1000.0f,
                       Random::Range(-1000, 1000) / 1000.0f};
    drop->transform()->SetPosition(at * area * 0.5f);
  }
}

void Precipitation::Update() {
  // Made on the first frame rather than while the scene wakes, so no walk sees the tree change.
  if (gameObject()->childCount() == 0) MakeDrops();
  const Camera* camera = Camera::main();
  const glm::vec3 centre = camera ? camera->transform()->position() : transform()->position();
  const float dt = Time::deltaTime();
  const glm::vec3 half = area * 0.5f;
  const float sway = drift * std::sin(static_cast<float>(Time::time()) * 0.7f);
  for (int i = 0; i < gameObject()->childCount(); ++i) {
    Transform* drop = gameObject()->child(i)->transform();
    glm::vec3 p = drop->position();
    p.y -= fallSpeed * dt;
    p.x += sway * dt;
    drop->SetPosition(
        {Wrap(p.x, centre.x, half.x), Wrap(p.y, centre.y, half.y), Wrap(p.z, centre.z, half.z)});
  }
}

void Precipitation::Describe(ClassBuilder<Precipitation>& c) {
  c.field(TS_NAMED(Precipitation, count))
      .field(TS_NAMED(Precipitation, area))
      .field(TS_NAMED(Precipitation, fallSpeed))
      .field(TS_NAMED(Precipitation, drift))
      .field(TS_NAMED(Precipitation, color))
      .field(TS_NAMED(Precipitation, dropSize));
}

}  // namespace ts
