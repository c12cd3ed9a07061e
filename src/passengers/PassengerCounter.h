// The HUD's count of passengers on board: those of the first stations who have sat down in the
// train and not yet stood up to walk out at the second.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class PassengerController;
class Text;

class PassengerCounter : public Component {
 public:
  std::vector<PassengerController*> passengers;
  Text* countText = nullptr;

  void Update() override;

  static void Describe(ClassBuilder<PassengerCounter>& c);

 private:
  int shown_ = -1;
};

}  // namespace ts
