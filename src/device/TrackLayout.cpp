#include "device/TrackLayout.h"

#include <cmath>

#include "platform/spline/Spline.h"

namespace ts {

namespace {

const glm::vec4 kBallast{0.42f, 0.40f, 0.37f, 1};
const glm::vec4 kSleeper{0.33f, 0.22f, 0.13f, 1};
const glm::vec4 kRail{0.62f, 0.63f, 0.68f, 1};

constexpr float kBallastWidth = 3.4f, kBallastDepth = 0.3f;
constexpr float kSleeperLength = 2.6f, kSleeperWidth = 0.25f, kSleeperDepth = 0.15f;
constexpr float kRailWidth = 0.08f, kRailHeight = 0.15f;
// The spline runs along the ground under the middle of the track; the rails stand on the sleepers,
// which lie half sunk in a ballast bed that rises a little above the ground.
constexpr float kSleeperTop = TrackLayout::kRailTop - kRailHeight;
constexpr float kBallastTop = kSleeperTop - kSleeperDepth / 2;

// A box of `size` centred at `centre`, its length (z) along `forward`, kept level across.
ShapeInstance Piece(glm::vec3 centre, glm::vec3 forward, glm::vec3 size, glm::vec4 color,
                    Surface surface = Surface::Plain) {
  glm::vec3 right = glm::cross(glm::vec3{0, 1, 0}, forward);
  // A vertical stretch has no level "across"; any sideways axis will do.
  right = glm::length(right) < 1e-4f ? glm::vec3{1, 0, 0} : glm::normalize(right);
  const glm::vec3 up = glm::cross(forward, right);
  ShapeInstance piece;
  piece.model = glm::mat4(glm::vec4(right * size.x, 0), glm::vec4(up * size.y, 0),
                          glm::vec4(forward * size.z, 0), glm::vec4(centre, 1));
  piece.color = color;
  piece.surface = surface;
  return piece;
}

// The rails and the ballast between distances `from` and `to`, straight from end to end.
void AppendRun(const Spline& spline, double from, double to, std::vector<ShapeInstance>& out) {
  const glm::vec3 a = spline.PositionAt(from), b = spline.PositionAt(to);
  const glm::vec3 along = b - a;
  const float length = glm::length(along);
  if (length < 1e-4f) return;
  const glm::vec3 forward = along / length;
  const glm::vec3 mid = (a + b) * 0.5f;
  const ShapeInstance bed =
      Piece(mid + glm::vec3{0, kBallastTop - kBallastDepth / 2, 0}, forward,
            {kBallastWidth, kBallastDepth, length}, kBallast, Surface::Ballast);
  out.push_back(bed);
  const glm::vec3 right = glm::vec3(bed.model[0]) / kBallastWidth;
  for (float side : {-0.5f, 0.5f}) {
    const glm::vec3 at = mid + right * (side * TrackLayout::kGauge) +
                         glm::vec3{0, TrackLayout::kRailTop - kRailHeight / 2, 0};
    // A little longer than the run, so the joints of a curve show no gaps.
    out.push_back(Piece(at, forward, {kRailWidth, kRailHeight, length + 0.05f}, kRail));
  }
}

}  // namespace

void TrackLayout::Append(const Spline& spline, std::vector<ShapeInstance>& out) {
  const double length = spline.length();
  if (length < kSleeperSpacing) return;
  const int runs = static_cast<int>(std::ceil(length / kPieceLength));
  for (int i = 0; i < runs; ++i) {
    AppendRun(spline, length * i / runs, length * (i + 1) / runs, out);
  }
  const int sleepers = static_cast<int>(length / kSleeperSpacing);
  for (int i = 0; i < sleepers; ++i) {
    const double at = (i + 0.5) * kSleeperSpacing;
    const glm::vec3 centre =
        spline.PositionAt(at) + glm::vec3{0, kSleeperTop - kSleeperDepth / 2, 0};
    out.push_back(Piece(centre, spline.TangentAt(at),
                        {kSleeperLength, kSleeperDepth, kSleeperWidth}, kSleeper,
                        Surface::Sleepers));
  }
}

}  // namespace ts
