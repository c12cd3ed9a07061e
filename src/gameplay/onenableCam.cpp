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

// Every return to the view adds another copy and none is removed, as the game always did.
void onenableCam::OnEnable() {
  if (snow.empty() || !Device::highMemory() || Prefs::GetInt(keys::ModeNo) != kSnowMode) return;
  GameObject* copy = Resources::Instantiate(snow, gameObject());
  if (copy == nullptr) return;
  copy->transform()->localPosition = {0, 0, 0};
  copy->transform()->localScale = {1, 1, 1};
}

void onenableCam::Describe(ClassBuilder<onenableCam>& c) {
  c.field("snow", &onenableCam::snow);
}

}  // namespace ts
