// The height of the screen that the flat layer (the interface, the adverts, the overlays, the
// route map and the layout check) is laid out for; it is scaled to the window's real height, so a
// point is the same share of the screen at every window size.
#pragma once

namespace ts {

inline constexpr float kReferenceHeight = 720;

// Pixels per point on a screen `pixelsHigh` tall.
inline float PointScale(float pixelsHigh) {
  return pixelsHigh / kReferenceHeight;
}

}  // namespace ts
