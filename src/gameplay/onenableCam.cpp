/*
 * Hangs one snow effect on the camera's object when it is enabled, unless an earlier copy is still
 * there.
 */
#include "gameplay/onenableCam.h"

#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/store/Prefs.h"
#include "state/StoredKeys.h"

namespace ts {

namespace {
constexpr int kSnowMode = 2;
}

void onenableCam::OnEnable() {
  if (snow.empty() || !Device::highMemory() || Prefs::GetInt(keys::ModeNo) != kSnowMode) return;
  if (HasCopy()) return;
  copy_ = Resources::Instantiate(snow, gameObject());
  if (copy_ == nullptr) return;
  copy_->transform()->SetLocalPosition({0, 0, 0});
  copy_->transform()->SetLocalScale({1, 1, 1});
}

bool onenableCam::HasCopy() const {
  if (copy_ == nullptr) return false;
  for (int i = 0; i < gameObject()->childCount(); ++i) {
    // The match comes first, so copy_ is followed only once found among the current children. A
    // copy awaiting destruction counts as gone, and OnEnable then makes another.
    if (gameObject()->child(i) == copy_ && !copy_->pendingDestroy()) return true;
  }
  return false;
}

void onenableCam::Describe(ClassBuilder<onenableCam>& c) {
  c.TS_FIELDS(onenableCam, snow);
}

}  // namespace ts
