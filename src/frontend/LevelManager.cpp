#include "frontend/LevelManager.h"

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
}  // namespace

void LevelManager::OnEnable() {
  trainnumber = Prefs::GetInt(keys::vehicle);
  levelno = Prefs::GetInt(keys::levelno);
  Activate(levels, levelno);
  Activate(train, trainnumber);
}

void LevelManager::Describe(ClassBuilder<LevelManager>& c) {
  c.field("levels", &LevelManager::levels)
      .field("train", &LevelManager::train)
      .field("levelno", &LevelManager::levelno)
      .field("trainnumber", &LevelManager::trainnumber);
}

}  // namespace ts
