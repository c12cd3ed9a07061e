/*
 * Each frame the camera is placed behind its target at an eased heading and height, then turned to
 * look at it. CamBtn only raises a flag; Update acts on it through NextTarget before it places the
 * camera.
 */
#include "gameplay/SmoothFollow1.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace ts {

void SmoothFollow1::NextTarget() {
  cameraSwitch = false;
  Switch += 1;
  // Wraps past the last entry. An empty list also ends at 0, and the next test then keeps the
  // present target.
  if (Switch > static_cast<int>(cameraSwitchView.size()) - 1) Switch = 0;
  if (Switch < static_cast<int>(cameraSwitchView.size())) target = cameraSwitchView[Switch];
}

void SmoothFollow1::Update() {
  if (target == nullptr) return;
  if (cameraSwitch) NextTarget();
  // The entry just picked from the list may be null.
  if (target == nullptr) return;
  Transform* self = transform();
  const Transform* followed = target->transform();
  const float dt = Time::deltaTime();
  const float heading =
      Mathf::LerpAngle(self->eulerAngles().y, followed->eulerAngles().y, rotationDamping * dt);
  const float newHeight =
      Mathf::Lerp(self->position().y, followed->position().y + height, heightDamping * dt);
  glm::vec3 position =
      followed->position() - QuatFromEuler({0, heading, 0}) * glm::vec3(0, 0, 1) * distance;
  // Replaces the height worked out from `distance`, so that only the eased height counts.
  position.y = newHeight;
  self->SetPosition(position);
  self->LookAt(followed->position());
}

void SmoothFollow1::CamBtn() {
  cameraSwitch = true;
}

void SmoothFollow1::Describe(ClassBuilder<SmoothFollow1>& c) {
  c.TS_FIELDS(SmoothFollow1, target, distance, height, heightDamping, rotationDamping, cameraSwitch,
              cameraSwitchView, Switch)
      .TS_OPS(SmoothFollow1, CamBtn);
}

}  // namespace ts
