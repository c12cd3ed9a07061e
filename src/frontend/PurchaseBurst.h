// The burst on a train that has just been opened: sparks fly out from the train and fade while a
// star swells behind them. It plays each time its object is shown (the train selection shows it
// for a few seconds on a purchase), on real time, so it moves even behind a stopped game.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Image;

class PurchaseBurst : public Component {
 public:
  std::vector<Image*> sparks;  // each flies out along its own direction, evenly spread
  Image* glow = nullptr;       // swells and fades at the centre
  float reach = 260;           // canvas units a spark flies
  float seconds = 1.1f;        // one burst
  float glowSize = 420;

  void OnEnable() override;
  void Update() override;

  static void Describe(ClassBuilder<PurchaseBurst>& c);

 private:
  void Pose(float t);
  float clock_ = 0;
};

}  // namespace ts
