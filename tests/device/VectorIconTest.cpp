/*
 * Judges icons by the pixels they cover, without a GPU. VectorIcon turns a name and a rectangle
 * into a triangle list, Raster fills those triangles into a bitset, and the tests count bits for
 * coverage or XOR two masks for difference. The last test skips the raster and measures the
 * corners themselves to see where the icon sits in its rectangle.
 */
#include <gtest/gtest.h>

#include <bitset>
#include <string>

#include "device/VectorIcon.h"

namespace ts {
namespace {

constexpr int kGrid = 40;
using Mask = std::bitset<kGrid * kGrid>;

// Twice the signed area of triangle a, b, p, so the sign tells which side of the line a to b the
// point is on. With a (0,0) and b (1,0), p (0,1) gives 1 and p (0,-1) gives -1.
float Cross(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The pixels of a kGrid-square picture whose centres the triangles cover, as a GPU would fill.
Mask Raster(const std::vector<glm::vec2>& triangles) {
  Mask mask;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const glm::vec2 a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    for (int y = 0; y < kGrid; ++y) {
      for (int x = 0; x < kGrid; ++x) {
        const glm::vec2 p{x + 0.5f, y + 0.5f};
        const float d0 = Cross(a, b, p), d1 = Cross(b, c, p), d2 = Cross(c, a, p);
        // Same sign on all three edges means inside. Both signs are accepted, so the triangles may
        // wind either way.
        const bool inside = (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
        if (inside) mask.set(y * kGrid + x);
      }
    }
  }
  return mask;
}

// Build's result is dropped, so an unknown name would yield the placeholder's mask. Callers pass
// names taken from VectorIcon::Names().
Mask Icon(std::string_view name) {
  std::vector<glm::vec2> triangles;
  VectorIcon::Build(name, {0, 0}, {kGrid, kGrid}, triangles);
  return Raster(triangles);
}

TEST(VectorIconTest, EveryIconTheGameNamesIsKnown) {
  const char* names[] = {"sound",  "sound-off", "music",   "music-off", "settings", "exit",
                         "lock",   "video",     "cash",    "back",      "next",     "prev",
                         "play",   "home",      "restart", "close",     "star",     "check",
                         "shadow", "train",     "city",    "snow",      "village",  "pause",
                         "camera", "radio",     "map",     "person"};
  for (const char* name : names) EXPECT_TRUE(VectorIcon::IsKnown(name)) << name;
  // Fails when an icon is added to VectorIcon but not to the list above.
  EXPECT_EQ(VectorIcon::Names().size(), std::size(names));
}

TEST(VectorIconTest, EachIconCoversAFairPartOfItsSquareAndNotAllOfIt) {
  for (std::string_view name : VectorIcon::Names()) {
    const size_t covered = Icon(name).count();
    // Of 1600 pixels, more than 133 and fewer than 1440 must be covered.
    EXPECT_GT(covered, kGrid * kGrid / 12) << name;
    EXPECT_LT(covered, kGrid * kGrid * 9 / 10) << name << " is no more than a filled square";
  }
}

TEST(VectorIconTest, NoTwoIconsLookAlike) {
  const auto& names = VectorIcon::Names();
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t j = i + 1; j < names.size(); ++j) {
      const size_t differing = (Icon(names[i]) ^ Icon(names[j])).count();
      EXPECT_GT(differing, 40u) << names[i] << " and " << names[j];
    }
  }
}

TEST(VectorIconTest, AnUnknownNameDrawsAVisiblePlaceholder) {
  std::vector<glm::vec2> triangles;
  // One letter short of "sound-off", so a near miss must not match. Build returns false yet still
  // adds triangles.
  EXPECT_FALSE(VectorIcon::Build("sound-of", {0, 0}, {kGrid, kGrid}, triangles));
  const Mask placeholder = Raster(triangles);
  EXPECT_GT(placeholder.count(), kGrid * kGrid / 10u);
  for (std::string_view name : VectorIcon::Names()) {
    EXPECT_GT((placeholder ^ Icon(name)).count(), 40u) << "the placeholder looks like " << name;
  }
}

TEST(VectorIconTest, AnIconKeepsItsSquareCentredInAWideOrTallRect) {
  const struct {
    // The wide rect is 200 by 100, so the square's side is 100 and the spare 100 splits into 50 on
    // each side, giving x from 150 to 250.
    glm::vec2 min, max, squareMin, squareMax;
  } cases[] = {
      {{100, 50}, {300, 150}, {150, 50}, {250, 150}},  // wide: centred across
      {{0, 0}, {60, 180}, {0, 60}, {60, 120}},         // tall: centred down
  };
  for (const auto& c : cases) {
    std::vector<glm::vec2> triangles;
    ASSERT_TRUE(VectorIcon::Build("star", c.min, c.max, triangles));
    glm::vec2 low{1e9f}, high{-1e9f};
    for (glm::vec2 p : triangles) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
    EXPECT_GE(low.x, c.squareMin.x - 0.01f);
    EXPECT_GE(low.y, c.squareMin.y - 0.01f);
    EXPECT_LE(high.x, c.squareMax.x + 0.01f);
    EXPECT_LE(high.y, c.squareMax.y + 0.01f);
    // The star reaches most of the way across its square, so it fills the rect's short side.
    EXPECT_GT(high.x - low.x, (c.squareMax.x - c.squareMin.x) * 0.8f);
  }
}

}  // namespace
}  // namespace ts
