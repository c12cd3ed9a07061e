#include "gameplay/MouseOrbitImproved.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Registry.h"
#include "platform/ui/Joystick.h"

namespace ts {

// Every body here moves kinematically, so nothing can spin the camera's own body: there is
// nothing to freeze.
void MouseOrbitImproved::Start() {
  const glm::vec3 angles = transform()->eulerAngles();
  x = angles.y;
  y = angles.x;
}

void MouseOrbitImproved::LateUpdate() {
  if (target == nullptr) return;
  x += Joystick::GetAxis("Horizontal") * xSpeed * distance * 0.02f;
  y -= Joystick::GetAxis("Vertical") * ySpeed * 0.02f;
  y = Mathf::ClampAngle(y, yMinLimit, yMaxLimit);
  const glm::quat rotation = QuatFromEuler({y, x, 0});
  Transform* self = transform();
  self->SetRotation(rotation);
  self->SetPosition(target->transform()->position() + rotation * glm::vec3(0, 0, -distance));
}

void MouseOrbitImproved::RotationTarget() {
  target = GameObject::FindWithTag("tag");
}

void MouseOrbitImproved::Describe(ClassBuilder<MouseOrbitImproved>& c) {
  c.field(TS_NAMED(MouseOrbitImproved, target))
      .field(TS_NAMED(MouseOrbitImproved, distance))
      .field(TS_NAMED(MouseOrbitImproved, xSpeed))
      .field(TS_NAMED(MouseOrbitImproved, ySpeed))
      .field(TS_NAMED(MouseOrbitImproved, yMinLimit))
      .field(TS_NAMED(MouseOrbitImproved, yMaxLimit))
      .field(TS_NAMED(MouseOrbitImproved, x))
      .field(TS_NAMED(MouseOrbitImproved, y))
      .op(TS_NAMED(MouseOrbitImproved, RotationTarget));
}

}  // namespace ts
