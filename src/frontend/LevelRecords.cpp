#include "frontend/LevelRecords.h"

#include <algorithm>

#include "frontend/LevelSelection.h"
#include "frontend/StoredValue.h"
#include "gameplay/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/StoredKeys.h"

namespace ts {

namespace {

template <class T>
T At(const std::vector<T>& list, int index, T fallback) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : fallback;
}

}  // namespace

void LevelRecords::Start() {
  const int mode = LevelSelection::ShownMode();
  if (routeName != nullptr) routeName->text = At(routeNames, mode - 1, std::string());
  if (routeIcon != nullptr) routeIcon->sprite = At(routeIcons, mode - 1, std::string());
  for (int level = 0; level < keys::LevelCount(); ++level) ShowLevel(mode, level);
}

// A record is outside input like any stored value: read within its range, never written back.
void LevelRecords::ShowLevel(int mode, int level) {
  const int stars = StoredInt(keys::ModeStars(mode, level), 0, 3);
  for (int k = 0; k < 3; ++k) {
    if (Image* star = At<Image*>(starImages, 3 * level + k, nullptr)) {
      star->color = k < stars ? earnedColor : unearnedColor;
    }
  }
  Text* best = At<Text*>(bestTimes, level, nullptr);
  if (best == nullptr) return;
  const std::string key = keys::ModeBestTime(mode, level);
  best->text = Prefs::HasKey(key)
                   ? "BEST " + GameController::MinutesAndSeconds(StoredInt(key, 0, 99 * 60 + 59))
                   : "";
}

// The level selection opens levels at its start and at each page turn; the records and the page
// caption follow, a frame later.
void LevelRecords::Update() {
  const int page = selection != nullptr ? selection->i : 0;
  if (page == shownPage_) return;
  shownPage_ = page;
  ShowOpenRecords();
  if (pageText == nullptr) return;
  const int count = keys::LevelCount();
  const int first = page * levelsPerPage + 1;
  // The last page holds what is left over, one level or a full page.
  const int last = std::min(first + levelsPerPage - 1, count);
  const std::string total = " OF " + std::to_string(count);
  pageText->text = first == last
                       ? "LEVEL " + std::to_string(first) + total
                       : "LEVELS " + std::to_string(first) + "-" + std::to_string(last) + total;
}

void LevelRecords::ShowOpenRecords() {
  for (int level = 0; level < static_cast<int>(records.size()); ++level) {
    const GameObject* lock =
        selection != nullptr ? At<GameObject*>(selection->levelLock, level, nullptr) : nullptr;
    SetActive(records[level], lock == nullptr || !lock->activeSelf());
  }
}

void LevelRecords::Describe(ClassBuilder<LevelRecords>& c) {
  c.TS_FIELDS(LevelRecords, records, starImages, bestTimes, earnedColor, unearnedColor, routeName,
              routeIcon, pageText, selection, routeNames, routeIcons, levelsPerPage);
}

}  // namespace ts
