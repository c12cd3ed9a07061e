#include "platform/render/Precipitation.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/SceneryCast.h"
#include "platform/render/Camera.h"
#include "platform/render/Shape.h"

namespace ts {

namespace {

// An offset from the bottom of the box brought back into [0, span). A drop moves a fraction of
// the box a frame, so one step of a span puts it back; only a camera that jumped (a level start,
// a cut to another view) needs the division.
float WrapOffset(float offset, float span) {
  offset += offset < 0 ? span : -span;
  if (offset < 0 || offset >= span) offset -= span * std::floor(offset / span);
  // Rounding can land a hair's width off either end; the bottom is as good a place as any.
  return offset >= 0 && offset < span ? offset : 0.0f;
}

// Wraps `v` into [low, low + span). Most drops are inside and stay exactly where they are.
float Wrap(float v, float low, float span) {
  const float offset = v - low;
  if (offset >= 0 && offset < span) return v;
  return low + WrapOffset(offset, span);
}

// The emitter's place in the world, worked out once a frame, so each drop moves between its local
// position and the world with one multiply instead of a walk up the parents and back.
struct Placement {
  glm::mat3 toWorld;
  glm::vec3 origin;
  glm::mat3 toLocal;
  glm::vec3 localOrigin;
  bool shifted;  // neither turned nor scaled, as weather usually is: only an offset to add

  explicit Placement(const Transform& emitter) {
    const glm::mat4 world = emitter.localToWorldMatrix();
    const glm::mat4 local = emitter.worldToLocalMatrix();
    toWorld = glm::mat3(world);
    origin = glm::vec3(world[3]);
    toLocal = glm::mat3(local);
    localOrigin = glm::vec3(local[3]);
    shifted = toWorld == glm::mat3(1.0f) && toLocal == glm::mat3(1.0f);
  }
  glm::vec3 World(glm::vec3 local) const {
    return shifted ? local + origin : toWorld * local + origin;
  }
  glm::vec3 Local(glm::vec3 world) const {
    return shifted ? world + localOrigin : toLocal * world + localOrigin;
  }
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

// Only on a change, so a frame under the roof or out in the open touches no drop for it.
void Precipitation::ShowDrops(bool shown) {
  for (Transform* drop : transform()->children()) {
    if (auto* shape = drop->gameObject()->GetComponent<Shape>()) shape->SetEnabled(shown);
  }
}

void Precipitation::Update() {
  // Made on the first frame rather than while the scene wakes, so no walk sees the tree change.
  if (gameObject()->childCount() == 0) MakeDrops();
  const Camera* camera = Camera::main();
  Transform* viewer = camera ? camera->transform() : transform();
  const glm::vec3 centre = viewer->position();
  // The camera's own train does not count as a roof: the cab view looks out from under one.
  const bool covered = SceneryCast::Covered(centre, shelterHeight, viewer);
  if (covered != sheltered) {
    sheltered = covered;
    ShowDrops(!sheltered);
  }
  // Hidden drops need not fall; they take up again from where they were.
  if (sheltered) return;
  const float dt = Time::deltaTime();
  const glm::vec3 low = centre - area * 0.5f;
  const float sway = drift * std::sin(static_cast<float>(Time::time()) * 0.7f);
  const glm::vec3 step{sway * dt, -fallSpeed * dt, 0};
  const Placement emitter(*transform());
  for (Transform* drop : transform()->children()) {
    const glm::vec3 p = emitter.World(drop->localPosition()) + step;
    drop->SetLocalPosition(emitter.Local(
        {Wrap(p.x, low.x, area.x), Wrap(p.y, low.y, area.y), Wrap(p.z, low.z, area.z)}));
  }
}

void Precipitation::Describe(ClassBuilder<Precipitation>& c) {
  c.TS_FIELDS(Precipitation, count, area, fallSpeed, drift, color, dropSize, shelterHeight,
              sheltered);
}

}  // namespace ts
