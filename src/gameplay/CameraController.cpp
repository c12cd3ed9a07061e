/*
 * Switches views by turning objects and behaviours on and off. SetDefaultCam picks the list of
 * positions the other methods index, so it comes first; until then Position gives null and views
 * have no place to go. CamBtnClick steps camnum through that list: two indices have views of their
 * own, the others become targets for the smooth camera. SetDoorCam leaves camnum alone, so
 * ResetCamPosition can go back to the chosen view.
 */
#include "gameplay/CameraController.h"

#include "gameplay/CamaraJugador.h"
#include "gameplay/ChaseCam.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace ts {

// Gives null for a missing list or an index outside it, so callers can pass camnum unchecked but
// must test the result before using it.
GameObject* CameraController::Position(int index) const {
  return campositions != nullptr && index >= 0 && index < campositions->childCount()
             ? campositions->child(index)
             : nullptr;
}

void CameraController::SetPositionActive(int index, bool active) {
  if (GameObject* position = Position(index)) position->SetActive(active);
}

void CameraController::SetSmoothActive(bool active) {
  if (smooth != nullptr) smooth->gameObject()->SetActive(active);
}

// One of the two behaviours of the rig's camera runs at a time.
void CameraController::UseTouchOrbit(bool touchOrbit) {
  if (button != nullptr) button->SetActive(touchOrbit);
  if (My_camera == nullptr) return;
  if (auto* orbit = My_camera->GetComponent<CamaraJugador>()) orbit->SetEnabled(touchOrbit);
  if (auto* chase = My_camera->GetComponent<ChaseCam>()) chase->SetEnabled(!touchOrbit);
}

void CameraController::ChaseAt(int index) {
  SetSmoothActive(true);
  SetPositionActive(kFixedPosition, false);
  SetPositionActive(kOrbitPosition, false);
  if (smooth == nullptr) return;
  smooth->MoveTo = Position(index);
  smooth->RollTo = Position(index);
}

// Looks for "campos" under the first child of obj's first child. If a level is missing, the list
// is null, camAngle is 0 and the smooth camera's targets are cleared.
void CameraController::SetDefaultCam(GameObject* obj) {
  GameObject* outer = obj != nullptr && obj->childCount() > 0 ? obj->child(0) : nullptr;
  GameObject* inner = outer != nullptr && outer->childCount() > 0 ? outer->child(0) : nullptr;
  campositions = inner != nullptr ? inner->FindChild("campos") : nullptr;
  camAngle = campositions != nullptr ? campositions->childCount() : 0;
  if (smooth == nullptr) return;
  smooth->LookAt = campositions;
  smooth->MoveTo = Position(0);
  smooth->RollTo = Position(0);
}

void CameraController::CamBtnClick() {
  // With 5 positions, 3 goes to 4 and 4 wraps to 0. With none, the test is against -1 and camnum
  // becomes 0.
  camnum = camnum < camAngle - 1 ? camnum + 1 : 0;
  if (camnum == kFixedPosition) {
    UseTouchOrbit(false);
    SetSmoothActive(false);
    SetPositionActive(kFixedPosition, true);
  } else if (camnum == kOrbitPosition) {
    UseTouchOrbit(true);
  } else {
    UseTouchOrbit(false);
    ChaseAt(camnum);
  }
}

// Applies the view camnum already names, without stepping it or switching between the orbit and
// chase behaviours.
void CameraController::ResetCamPosition() {
  if (camnum == kFixedPosition) {
    SetSmoothActive(false);
    SetPositionActive(kOrbitPosition, false);
    SetPositionActive(kFixedPosition, true);
  } else if (camnum == kOrbitPosition) {
    SetSmoothActive(false);
    SetPositionActive(kOrbitPosition, false);
  } else {
    ChaseAt(camnum);
  }
}

void CameraController::SetDoorCam() {
  SetSmoothActive(false);
  SetPositionActive(kFixedPosition, false);
  SetPositionActive(kOrbitPosition, true);
}

void CameraController::RotateCam(GameObject* obj) {
  SetSmoothActive(true);
  SetPositionActive(kFixedPosition, false);
  // Searches from obj itself, not two levels down as SetDefaultCam does.
  campositions = obj != nullptr ? obj->FindChild("campos") : nullptr;
  rotatecam = true;
}

// The turn RotateCam starts goes on every frame; nothing in the game stops it.
void CameraController::Update() {
  if (!rotatecam) return;
  if (GameObject* pivot = Position(0)) {
    Transform* t = pivot->transform();
    // Turning about its own position spins the pivot in place around the vertical axis; at 35
    // degrees a second a full turn takes a little over 10 s.
    t->RotateAround(t->position(), {0, 1, 0}, 35.0f * Time::deltaTime());
  }
}

void CameraController::CamPosForPassengers(GameObject*) {}

void CameraController::Describe(ClassBuilder<CameraController>& c) {
  c.TS_FIELDS(CameraController, smooth, My_camera, button, camnum, campositions, camAngle,
              rotatecam)
      .TS_OPS(CameraController, SetDefaultCam, RotateCam, ResetCamPosition, SetDoorCam, CamBtnClick,
              CamPosForPassengers);
}

}  // namespace ts
