// The percent label of a loading bar, which also shows the medium-rectangle banner while the bar
// is on screen.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Image;
class Text;

// A fill of 0..1 as the label shows it: times 100, rounded half to even, then "%".
std::string PercentOfFill(float fill);

class LoadingBar : public Component {
 public:
  Text* percentTxt = nullptr;
  Image* fillImg = nullptr;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  static void Describe(ClassBuilder<LoadingBar>& c);
};

// Writes the label of `bar` from its image (shared by both loading bars).
void ShowPercent(Text* label, const Image* fill);

}  // namespace ts
