/*
 * Rebuilds the camera's place each frame in LateUpdate: touch changes yaw and pitch, the wheel
 * sets a distance, a line cast may shorten it, and the position follows from angles and distance.
 * desireDistance is what the player asked for, correctedDistance what the walls allow, and
 * currentDistance what is used, easing outward between frames.
 */
#include "gameplay/CamaraJugador.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"

namespace ts {

CamaraJugador* CamaraJugador::instant = nullptr;

void CamaraJugador::Start() {
  Mybool = false;
  instant = this;
  const glm::vec3 angles = transform()->eulerAngles();
  x = angles.y;
  y = angles.x;
  desireDistance = correctedDistance = currentDistance = distance;
}

void CamaraJugador::OnDestroy() {
  if (instant == this) instant = nullptr;
}

void CamaraJugador::Steer() {
  if (!Mybool || Input::touchCount() == 0) return;
  const Touch touch = Input::GetTouch(0);
  if (touch.moved) {
    x += Input::GetAxis("Mouse X") * mouseXSpeedMod;
    // The drag's base angle and start height are never recorded, so the pitch term depends only
    // on how high the finger is (measured from the bottom of the screen).
    const float height = Canvas::screenSize().y;
    // On a screen 1000 high, a touch at y = 500 gives -45; times the modifier 0.4, that lowers the
    // pitch by 18 degrees in this frame, before the clamp.
    if (height > 0) yAngle = (height - touch.position.y) * -90.0f / height;
    y += yAngle * mouseYSpeedMod;
  } else {
    // A finger held still lets the yaw drift back to the target's own heading. LerpAngle takes the
    // short way round across 360 degrees.
    x = Mathf::LerpAngle(transform()->eulerAngles().y, CameraTarget->transform()->eulerAngles().y,
                         lerpRate * Time::deltaTime());
  }
}

void CamaraJugador::Zoom() {
  // Scaled by the distance itself, so a wheel step moves further when the camera is far out.
  desireDistance -= Input::GetAxis("Mouse ScrollWheel") * Time::deltaTime() * ZoomRate *
                    std::fabs(desireDistance);
  desireDistance = std::clamp(desireDistance, MinViewDistance, MaxViewDistance);
  correctedDistance = desireDistance;
}

void CamaraJugador::AvoidObstacles(const glm::quat& rotation) {
  const glm::vec3 target = CameraTarget->transform()->position();
  const glm::vec3 lookAt = target + glm::vec3(0, cameraTargetHeight, 0);
  const glm::vec3 wanted = target - rotation * glm::vec3(0, 0, 1) * desireDistance;
  // With ZoomRate 20 at 60 frames a second this is about 0.33, so a third of the gap closes per
  // frame.
  const float rate = ZoomRate * Time::deltaTime();
  RaycastHit hit;
  if (Physics::Linecast(lookAt, wanted, hit)) {
    correctedDistance = glm::length(hit.point - lookAt);
    // In front of a wall at once; back out gently once it is gone.
    currentDistance = correctedDistance > currentDistance
                          ? Mathf::Lerp(currentDistance, correctedDistance, rate)
                          : correctedDistance;
  } else {
    currentDistance = Mathf::Lerp(currentDistance, correctedDistance, rate);
  }
}

void CamaraJugador::LateUpdate() {
  CameraTarget = GameObject::FindWithTag("default");
  // Steer and AvoidObstacles use CameraTarget unchecked and rely on this return.
  if (CameraTarget == nullptr) return;
  Steer();
  // Clamped before the rotation is built, so the line cast and the final position use the same
  // limited pitch.
  y = Mathf::ClampAngle(y, kMinPitch, kMaxPitch);
  const glm::quat rotation = QuatFromEuler({y, x, 0});
  Zoom();
  AvoidObstacles(rotation);
  Transform* self = transform();
  self->SetRotation(rotation);
  self->SetPosition(CameraTarget->transform()->position() -
                    rotation * glm::vec3(0, 0, 1) * currentDistance +
                    glm::vec3(0, cameraTargetHeight, 0));
  if (Input::GetMouseButton(1)) CameraTarget->transform()->SetEulerAngles(self->eulerAngles());
}

void CamaraJugador::Describe(ClassBuilder<CamaraJugador>& c) {
  c.TS_STATIC_FIELDS(CamaraJugador, instant)
      .TS_FIELDS(CamaraJugador, CameraTarget, x, y, mouseXSpeedMod, mouseYSpeedMod, MaxViewDistance,
                 MinViewDistance, ZoomRate, lerpRate, distance, desireDistance, correctedDistance,
                 currentDistance, cameraTargetHeight, yAngle, Mybool);
}

}  // namespace ts
