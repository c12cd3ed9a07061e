#include "passengers/characterMovement.h"

#include "platform/animation/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "state/StoredKeys.h"
#include "state/StoredSum.h"

namespace ts {

void characterMovement::Update() {
  temp = GameObject::FindWithTag("door");
  if (auto* animation = GetComponent<Animation>()) animation->Play("Move_Walk225");
  Transform* self = transform();
  if (temp != nullptr) {
    // The walkers' step was set as a distance a frame at 60 fps; scaled by the frame's time they
    // reach the train at the same moment on a slow phone as on a fast one.
    const float step = kStepPerReferenceFrame * Time::referenceFrames();
    const glm::vec3 to = temp->transform()->position() - self->position();
    const float length = glm::length(to);
    self->SetPosition(length <= step ? temp->transform()->position()
                                     : self->position() + to * (step / length));
  }
  const glm::vec3 eye = self->position() + glm::vec3(0, 1.5f, 0);
  if (Physics::Raycast(eye, self->forward(), hit, 1.0f) &&
      hit.collider->gameObject()->CompareTag("Player")) {
    ReachTrain();
  }
}

void characterMovement::ReachTrain() {
  gameObject()->SetActive(false);
  if (dollar != nullptr) {
    auto* animation = dollar->GetComponent<Animation>();
    // An animation still running from an earlier payout is left to finish rather than restarted.
    if (animation != nullptr && !animation->isPlaying()) animation->Play();
  }
  Prefs::SetInt(keys::cash, SaturatedSum(Prefs::GetInt(keys::cash), 1000));
  if (cashtext != nullptr) cashtext->text = std::to_string(Prefs::GetInt(keys::cash));
}

void characterMovement::Describe(ClassBuilder<characterMovement>& c) {
  c.TS_FIELDS(characterMovement, dollar, cashtext);
}

}  // namespace ts
