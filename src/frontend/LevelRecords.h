// What the level selection tells about the environment it shows: the route's name and picture,
// which levels the page holds, and on each open level's button the stars and the best time
// earned there.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Image;
class LevelSelection;
class Text;

class LevelRecords : public Component {
 public:
  std::vector<GameObject*> records;  // per level index: its stars and best time, shown when open
  // Per level index, three stars each: level L's are entries 3L, 3L + 1 and 3L + 2.
  std::vector<Image*> starImages;
  std::vector<Text*> bestTimes;  // per level index
  glm::vec4 earnedColor{1, 0.82f, 0.2f, 1};
  glm::vec4 unearnedColor{1, 1, 1, 0.18f};
  Text* routeName = nullptr;
  Image* routeIcon = nullptr;
  Text* pageText = nullptr;
  LevelSelection* selection = nullptr;
  // Per environment 1..3, from index 0.
  std::vector<std::string> routeNames;
  std::vector<std::string> routeIcons;
  int levelsPerPage = 5;

  void Start() override;
  void Update() override;

  static void Describe(ClassBuilder<LevelRecords>& c);

 private:
  void ShowLevel(int mode, int level);
  void ShowOpenRecords();
  int shownPage_ = -1;
};

}  // namespace ts
