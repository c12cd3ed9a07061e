/*
 * Start copies the objectives entry for the stored level index into the text element; an index
 * outside the list leaves the text as the scene has it.
 */
#include "gameplay/LevelObjective.h"

#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "state/StoredKeys.h"

namespace ts {

void LevelObjective::Start() {
  const int level = Prefs::GetInt(keys::levelno);
  if (objectiveText == nullptr || level < 0 || level >= static_cast<int>(objectives.size())) return;
  objectiveText->text = objectives[level];
}

void LevelObjective::Describe(ClassBuilder<LevelObjective>& c) {
  c.TS_FIELDS(LevelObjective, objectives, objectiveText);
}

}  // namespace ts
