/*
 * Hands each of five methods without parameters its own fixed link name to open, and lists all
 * five in the class's description.
 */
#include "ads/adsLink.h"

#include "platform/core/Links.h"
#include "platform/core/Registry.h"

namespace ts {

void adsLink::Link1() {
  Links::Open("promo1");
}

void adsLink::Link2() {
  Links::Open("promo2");
}

void adsLink::Link3() {
  Links::Open("promo3");
}

void adsLink::Link4() {
  Links::Open("promo4");
}

void adsLink::Link5() {
  Links::Open("promo5");
}

void adsLink::Describe(ClassBuilder<adsLink>& c) {
  c.TS_OPS(adsLink, Link1, Link2, Link3, Link4, Link5);
}

}  // namespace ts
