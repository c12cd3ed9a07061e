// Five promotion buttons, each opening the store page of another of our titles. The pages are
// configured links ("promo1" to "promo5"), so nothing a player types ever reaches the opener.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Describe.h"

namespace ts {

class adsLink : public Component {
 public:
  void Link1();
  void Link2();
  void Link3();
  void Link4();
  void Link5();

  static void Describe(ClassBuilder<adsLink>& c);
};

}  // namespace ts
