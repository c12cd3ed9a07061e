// The reward of a completed level: one to three stars from the time left on the countdown, the
// level's best time and stars kept per level and environment, and a short celebration on the
// completion panel: the stars fill in one after another, each with a chime, the cash balance
// counts up to what the store now holds, and a fanfare closes it.
//
// It sits on the completion panel, so it wakes the moment the panel is shown. The celebration
// runs on real time, because an advert break stops game time behind the panel, and waits while
// the advert's notice or the advert itself is up.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class AudioSource;
class RectTransform;
class Text;
struct AudioClip;

class LevelStars : public Component {
 public:
  // Per level index: the seconds that must be left on the countdown for three and for two stars.
  std::vector<float> threeStarsLeft;
  std::vector<float> twoStarsLeft;
  std::vector<GameObject*> stars;  // the three gold stars, in order, hidden until earned
  Text* cashText = nullptr;        // counts up to the stored cash balance
  Text* bestText = nullptr;
  AudioSource* effects = nullptr;
  const AudioClip* starClip = nullptr;
  const AudioClip* fanfareClip = nullptr;
  float starInterval = 0.45f;  // real seconds between two stars filling in
  float countSeconds = 1.2f;   // real seconds the cash takes to count up
  int earned = 0;              // stars of this completion, once it is known

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;

  // The stars for `secondsLeft` on level `level`: 3, 2 or 1.
  int StarsFor(int level, float secondsLeft) const;

  static void Describe(ClassBuilder<LevelStars>& c);

 private:
  void Record(int mode, int level, int seconds);
  void FillStars(float t);
  void CountCash(float dt);
  bool Held() const;

  bool completed_ = false;
  bool focused_ = true;
  float clock_ = 0;
  int chimed_ = 0;
  bool cheered_ = false;
  double cashShown_ = 0;
  int cashTarget_ = 0;
  double cashSpeed_ = 0;  // cash a real second
  std::vector<glm::vec2> fullSizes_;
};

}  // namespace ts
