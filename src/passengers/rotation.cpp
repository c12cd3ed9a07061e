/*
 * Scales the turn by delta time, so a frame of 0.02 seconds gives -2 degrees.
 */
#include "passengers/rotation.h"

#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ts {

void rotation::Update() {
  transform()->Rotate({0, 0, -100 * Time::deltaTime()});
}

void rotation::Describe(ClassBuilder<rotation>&) {}

}  // namespace ts
