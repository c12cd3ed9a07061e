// The percent label of a loading bar that leaves the banner alone while shown and hides the
// medium rectangle when it goes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class Image;
class Text;

class LoadingBar1 : public Component {
 public:
  Text* percentTxt = nullptr;
  Image* fillImg = nullptr;

  void Update() override;
  void OnDisable() override;

  static void Describe(ClassBuilder<LoadingBar1>& c);
};

}  // namespace ts
