/*
 * Keeps one program-wide copy of the flags, shared by all code whichever component or scene is
 * alive.
 */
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

// The initialisers above run once per program, so this clears what earlier play left behind. Flags
// set before Start runs are lost.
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
  c.TS_STATIC_FIELDS(Constants, gameOver, LevelOver, collectAllCoins, CompleteBeforeTime,
                     vehicleparked, starttime, tiltcontrol, steercontrol);
}

}  // namespace ts
