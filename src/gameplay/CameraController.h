// Steps one chase camera through the numbered positions of a rig (the children of the object
// named "campos"): chase positions, a fixed camera of its own, the touch-orbit camera and the door
// camera. Bound to the camera-position button and to scene events.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class ChaseCam;

class CameraController : public Component {
 public:
  ChaseCam* smooth = nullptr;       // the chase camera moved between positions
  GameObject* My_camera = nullptr;  // carries both a ChaseCam and a CamaraJugador
  GameObject* button = nullptr;     // shown only while the touch-orbit position is selected
  int camnum = 0;
  GameObject* campositions = nullptr;
  int camAngle = 0;  // number of positions
  bool rotatecam = false;

  void Update() override;

  void SetDefaultCam(GameObject* obj);
  void RotateCam(GameObject* obj);
  void ResetCamPosition();
  void SetDoorCam();
  void CamBtnClick();
  void CamPosForPassengers(GameObject* obj);

  static void Describe(ClassBuilder<CameraController>& c);

 private:
  static constexpr int kFixedPosition = 1;
  static constexpr int kOrbitPosition = 3;  // also the door camera's child

  GameObject* Position(int index) const;
  void SetPositionActive(int index, bool active);
  void SetSmoothActive(bool active);
  void UseTouchOrbit(bool touchOrbit);
  void ChaseAt(int index);
};

}  // namespace ts
