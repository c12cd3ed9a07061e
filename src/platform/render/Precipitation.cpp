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

// Wraps `v` into [centre - half, centre + half). A drop moves a fraction of the box a frame, so
// one step of a span puts it back; only a camera that jumped (a level start, a cut to another
// view) needs the division.
float Wrap(float v, float centre, float half) {
  const float span = 2 * half;
  const float low = centre - half;
  float offset = v - low;
  if (offset < 0) {
    offset += span;
  } else if (offset >= span) {
    offset -= span;
  }
  if (offset < 0 || offset >= span) offset -= span * std::floor(offset / span);
  // Rounding can land a hair's width short of the bottom onto the top itself.
  if (offset >= span) offset = 0;
  return low + offset;
}

// The emitter's place in the world, worked out once a frame, so each drop moves between its local
// position and the world with one multiply instead of a walk up the parents and back.
struct Placement {
  glm::mat3 toWorld;
  glm::vec3 origin;
  glm::mat3 toLocal;
  glm::vec3 localOrigin;

  explicit Placement(const Transform& emitter) {
    const glm::mat4 world = emitter.localToWorldMatrix();
    const glm::mat4 local = emitter.worldToLocalMatrix();
    toWorld = glm::mat3(world);
    origin = glm::vec3(world[3]);
    toLocal = glm::mat3(local);
    localOrigin = glm::vec3(local[3]);
  }
  glm::vec3 World(glm::vec3 local) const { return toWorld * local + origin; }
  glm::vec3 Local(glm::vec3 world) const { return toLocal * world + localOrigin; }
};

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
  const glm::vec3 step{sway * dt, -fallSpeed * dt, 0};
  const Placement emitter(*transform());
  for (Transform* drop : transform()->children()) {
    const glm::vec3 p = emitter.World(drop->localPosition()) + step;
    drop->SetLocalPosition(emitter.Local(
        {Wrap(p.x, centre.x, half.x), Wrap(p.y, centre.y, half.y), Wrap(p.z, centre.z, half.z)}));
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
