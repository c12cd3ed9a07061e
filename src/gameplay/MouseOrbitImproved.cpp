#include "gameplay/MouseOrbitImproved.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/ui/Joystick.h"

namespace ts {

// Every body here moves kinematically, so nothing can spin the camera's own body: there is
// nothing to freeze.
void MouseOrbitImproved::Start() {
  const glm::vec3 angles = transform()->eulerAngles();
  // Yaw is the turn about the y axis and pitch the one about x, hence the crossed names.
  x = angles.y;
  y = angles.x;
}

void MouseOrbitImproved::LateUpdate() {
  if (target == nullptr) return;
  // The turn was set per frame at 60 fps; real time keeps it the same a second at any rate, and
  // lets the player look around while the game is paused, as before.
  const float frames = Time::unscaledReferenceFrames();
  x += Joystick::GetAxis("Horizontal") * xSpeed * distance * 0.02f * frames;
  y -= Joystick::GetAxis("Vertical") * ySpeed * 0.02f * frames;
  y = Mathf::ClampAngle(y, yMinLimit, yMaxLimit);
  const glm::quat rotation = QuatFromEuler({y, x, 0});
  Transform* self = transform();
  self->SetRotation(rotation);
  const glm::vec3 centre = target->transform()->position();
  self->SetPosition(centre + rotation * glm::vec3(0, 0, -distance));
  mReach = SightLine::Keep(*self, centre, mReach, Time::deltaTime() / kEaseTime);
}

void MouseOrbitImproved::RotationTarget() {
  target = GameObject::FindWithTag("tag");
}

void MouseOrbitImproved::Describe(ClassBuilder<MouseOrbitImproved>& c) {
  c.TS_FIELDS(MouseOrbitImproved, target, distance, xSpeed, ySpeed, yMinLimit, yMaxLimit, x, y,
              mReach)
      .TS_OPS(MouseOrbitImproved, RotationTarget);
}

}  // namespace ts
