#include "frontend/LevelManager.h"

#include "frontend/StoredValue.h"
#include "platform/ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"
#include "state/StoredKeys.h"

namespace ts {

namespace {
void Activate(const std::vector<GameObject*>& list, int index) {
  if (index >= 0 && index < static_cast<int>(list.size()) && list[index] != nullptr) {
    list[index]->SetActive(true);
  }
}

// The stored choice `key` as an index into `list`. A bad stored choice (out of range, not a whole
// number) is clamped and written back before anything of the level wakes, so the train, the
// level and the level controller all read the same one that exists.
int StoredChoice(const std::string& key, const std::vector<GameObject*>& list) {
  if (list.empty()) return Prefs::GetInt(key);
  const int kept = StoredInt(key, 0, static_cast<int>(list.size()) - 1);
  if (Prefs::HasKey(key) && Prefs::GetInt(key, kept + 1) != kept) Prefs::SetInt(key, kept);
  return kept;
}
}  // namespace

void LevelManager::OnEnable() {
  trainnumber = StoredChoice(keys::vehicle, train);
  levelno = StoredChoice(keys::levelno, levels);
  Activate(levels, levelno);
  Activate(train, trainnumber);
}

void LevelManager::Describe(ClassBuilder<LevelManager>& c) {
  c.TS_FIELDS(LevelManager, levels, train, levelno, trainnumber);
}

}  // namespace ts
