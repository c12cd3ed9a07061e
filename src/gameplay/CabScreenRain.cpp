#include "gameplay/CabScreenRain.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/SceneryCast.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

namespace ts {

// Looked at once at the camera press that shows the drops, so a press under a roof does not
// flash them for a frame.
void CabScreenRain::OnEnable() {
  Update();
}

void CabScreenRain::Update() {
  const Camera* camera = Camera::main();
  if (camera == nullptr) return;
  // The cab's own car is over the camera in the cab: only fixed scenery counts as a roof.
  Shelter(
      SceneryCast::Covered(camera->transform()->position(), shelterHeight, camera->transform()));
}

void CabScreenRain::Shelter(bool covered) {
  auto* image = GetComponent<Image>();
  if (image == nullptr) return;
  sheltered = covered;
  if (image->enabled() == covered) image->SetEnabled(!covered);
}

void CabScreenRain::Describe(ClassBuilder<CabScreenRain>& c) {
  c.TS_FIELDS(CabScreenRain, shelterHeight, sheltered);
}

}  // namespace ts
