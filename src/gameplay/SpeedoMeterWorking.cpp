/*
 * A coroutine started with the level keeps waiting a twentieth of a second and then calls Show,
 * which turns the body's velocity into the needle's angle and the number.
 */
#include "gameplay/SpeedoMeterWorking.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ts {

void SpeedoMeterWorking::Start() {
  StartCoroutine(Sample());
}

Sequence SpeedoMeterWorking::Sample() {
  for (;;) {
    co_await Wait(0.05);
    Show();
  }
}

void SpeedoMeterWorking::Show() {
  const Rigidbody* body = GetComponent<Rigidbody>();
  // Metres per second to km/h: 10 m/s gives 36. Without a rigid body the dial reads 0.
  kph = body != nullptr ? glm::length(body->velocity()) * 3.6f : 0.0f;
  // One degree clockwise per km/h from the needle's rest position.
  if (needleSprite != nullptr) needleSprite->transform()->SetLocalEulerAngles({0, 0, -kph});
  // Cuts the fraction off, so 35.9 shows as 35.
  speed = static_cast<int>(std::trunc(kph));
  if (sppedText != nullptr) sppedText->text = std::to_string(speed);
}

void SpeedoMeterWorking::Describe(ClassBuilder<SpeedoMeterWorking>& c) {
  c.TS_FIELDS(SpeedoMeterWorking, needleSprite, kph, sppedText, speed);
}

}  // namespace ts
