#include "state/Constants.h"

#include "platform/core/Registry.h"

namespace ts {

bool Constants::gameOver = false;
bool Constants::LevelOver = false;
bool Constants::collectAllCoins = false;
bool Constants::CompleteBeforeTime = false;
bool Constants::vehicleparked = false;
bool Constants::starttime = false;
bool Constants::tiltcontrol = false;
bool Constants::steercontrol = false;

void Constants::Start() {
  gameOver = false;
  LevelOver = false;
  collectAllCoins = false;
  CompleteBeforeTime = false;
  vehicleparked = false;
  starttime = false;
  tiltcontrol = false;
  steercontrol = false;
}

void Constants::Describe(ClassBuilder<Constants>& c) {
  c.staticField("gameOver", &Constants::gameOver)
      .staticField("LevelOver", &Constants::LevelOver)
      .staticField("collectAllCoins", &Constants::collectAllCoins)
      .staticField("CompleteBeforeTime", &Constants::CompleteBeforeTime)
      .staticField("vehicleparked", &Constants::vehicleparked)
      .staticField("starttime", &Constants::starttime)
      .staticField("tiltcontrol", &Constants::tiltcontrol)
      .staticField("steercontrol", &Constants::steercontrol);
}

}  // namespace ts
