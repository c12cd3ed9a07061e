#include "passengers/rotation.h"

#include "platform/Time.h"
#include "platform/Transform.h"

namespace ts {

void rotation::Update() {
  transform()->Rotate({0, 0, -100 * Time::deltaTime()});
}

void rotation::Describe(ClassBuilder<rotation>&) {}

}  // namespace ts
