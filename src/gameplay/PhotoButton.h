// The camera button of the pause panel: a photo of the scene as it stands, without the HUD. It is
// shown on touch screens only; a keyboard has F12 for it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class PhotoButton : public Component {
 public:
  void Start() override;
  void TakePhoto();

  static void Describe(ClassBuilder<PhotoButton>& c);
};

}  // namespace ts
