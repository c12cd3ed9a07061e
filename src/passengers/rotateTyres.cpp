#include "passengers/rotateTyres.h"

#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

namespace ts {

void rotateTyres::Update() {
  transform()->Rotate({speed, 0, 0});
}

void rotateTyres::Describe(ClassBuilder<rotateTyres>& c) {
  c.field(TS_NAMED(rotateTyres, speed));
}

}  // namespace ts
