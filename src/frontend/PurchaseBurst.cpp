/*
 * Works out the whole look of the burst from one clock, so a frame never depends on the one
 * before. Showing the object zeroes the clock and poses at once, which keeps the last show's pose
 * from lingering for a frame.
 */
#include "frontend/PurchaseBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace ts {

namespace {

constexpr float kTau = 6.2831853f;

}  // namespace

void PurchaseBurst::OnEnable() {
  clock_ = 0;
  Pose(0);
}

void PurchaseBurst::Update() {
  clock_ += Time::unscaledDeltaTime();
  Pose(clock_);
}

// `t` real seconds into the show. The burst comes again, after a short rest, for as long as it is
// shown.
void PurchaseBurst::Pose(float t) {
  // With seconds at 1.1 a cycle lasts 1.54 s: at 0.55 s u is 0.5, giving out 0.75 and fade 0.5;
  // from 1.1 s on u is held at 1 with everything faded, and that is the rest.
  const float u = std::clamp(std::fmod(t, seconds * 1.4f) / seconds, 0.0f, 1.0f);
  const float out = 1 - (1 - u) * (1 - u);  // fast, then slowing
  const float fade = 1 - u;
  const int count = static_cast<int>(sparks.size());
  for (int k = 0; k < count; ++k) {
    Image* spark = sparks[k];
    if (spark == nullptr) continue;
    // Null sparks still count, so the others keep their directions.
    const float angle = kTau * static_cast<float>(k) / static_cast<float>(count);
    if (auto* rect = spark->GetComponent<RectTransform>()) {
      rect->anchoredPosition = glm::vec2(std::sin(angle), std::cos(angle)) * (reach * out);
    }
    spark->color.a = fade;
  }
  if (glow != nullptr) {
    if (auto* rect = glow->GetComponent<RectTransform>()) {
      rect->sizeDelta = glm::vec2(glowSize * (0.3f + 0.7f * out));
    }
    glow->color.a = 0.8f * fade;
  }
}

void PurchaseBurst::Describe(ClassBuilder<PurchaseBurst>& c) {
  c.TS_FIELDS(PurchaseBurst, sparks, glow, reach, seconds, glowSize);
}

}  // namespace ts
