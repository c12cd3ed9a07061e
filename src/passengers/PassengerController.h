// A waiting passenger: walks its path into the train when the doors open at the first station,
// sits down and rides along as a child of the train, and walks back out along the same path when
// the doors open at the second.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Animator;
class WaypointMover;

class PassengerController : public Component {
 public:
  bool walk = false;
  bool sitdown = false;
  bool ActiveNow = false;  // the scene lets a passenger take part
  // The passenger's own state, set only by its operations (public for play scripts and tests).
  bool exitedPerson = false;
  int lastindex = 0;
  bool sitAlready = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The handler of the door event: true sends it in, false sends it out.
  void MoveNow(bool temp);
  void SitNow();
  void walkNow();
  void StopAndTurnArround();

  static void Describe(ClassBuilder<PassengerController>& c);

 private:
  GameObject* train = nullptr;
  Animator* animator = nullptr;
  GameObject* thisInstance = nullptr;
  WaypointMover* mover_ = nullptr;
};

}  // namespace ts
