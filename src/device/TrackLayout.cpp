#include "device/TrackLayout.h"

#include <algorithm>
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
// Seen from far off, a sleeper covers its width of every spacing and the ballast the rest; the
// sleepers' grain darkens them by 3% on average.
const glm::vec4 kSleeperBand = glm::mix(kBallast, kSleeper* glm::vec4(0.97f, 0.97f, 0.97f, 1),
                                        kSleeperWidth / TrackLayout::kSleeperSpacing);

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

// The rails and the ballast between distances `from` and `to`, straight from end to end; with
// `band`, the sleepers between them as one band of their colour blended with the ballast's.
void AppendRun(const Spline& spline, double from, double to, std::vector<ShapeInstance>& out,
               bool band = false) {
  const glm::vec3 a = spline.PositionAt(from), b = spline.PositionAt(to);
  const glm::vec3 along = b - a;
  const float length = glm::length(along);
  if (length < 1e-4f) return;
  const glm::vec3 forward = along / length;
  const glm::vec3 mid = (a + b) * 0.5f;
  // Far off, the ballast's stones have faded out (the solid shader's pattern): plain is the same.
  const ShapeInstance bed = Piece(mid + glm::vec3{0, kBallastTop - kBallastDepth / 2, 0}, forward,
                                  {kBallastWidth, kBallastDepth, length}, kBallast,
                                  band ? Surface::Plain : Surface::Ballast);
  out.push_back(bed);
  const glm::vec3 right = glm::vec3(bed.model[0]) / kBallastWidth;
  for (float side : {-0.5f, 0.5f}) {
    const glm::vec3 at = mid + right * (side * TrackLayout::kGauge) +
                         glm::vec3{0, TrackLayout::kRailTop - kRailHeight / 2, 0};
    // A little longer than the run, so the joints of a curve show no gaps.
    out.push_back(Piece(at, forward, {kRailWidth, kRailHeight, length + 0.05f}, kRail));
  }
  if (!band) return;
  out.push_back(Piece(mid + glm::vec3{0, kSleeperTop - kSleeperDepth / 2, 0}, forward,
                      {kSleeperLength, kSleeperDepth, length}, kSleeperBand));
}

void AppendSleeper(const Spline& spline, double at, std::vector<ShapeInstance>& out) {
  const glm::vec3 centre = spline.PositionAt(at) + glm::vec3{0, kSleeperTop - kSleeperDepth / 2, 0};
  out.push_back(Piece(centre, spline.TangentAt(at), {kSleeperLength, kSleeperDepth, kSleeperWidth},
                      kSleeper, Surface::Sleepers));
}

}  // namespace

float TrackLayout::FineWithin(float pixelsHigh, float fieldOfView) {
  const float pixelsAMetreAtOne = pixelsHigh / (2 * std::tan(glm::radians(fieldOfView) / 2));
  return std::max(kCoarseNoNearer, kSleeperSpacing * pixelsAMetreAtOne / kSleeperPixels);
}

void TrackLayout::Lay(const Spline& spline, TrackPieces& out) {
  out = {};
  const double length = spline.length();
  if (length < kSleeperSpacing) return;
  const int runs = static_cast<int>(std::ceil(length / kPieceLength));
  const int sleepers = static_cast<int>(length / kSleeperSpacing);
  int sleeper = 0;
  for (int first = 0; first < runs; first += kPiecesAStretch) {
    const int last = std::min(runs, first + kPiecesAStretch);
    const double from = length * first / runs, to = length * last / runs;
    TrackStretch stretch;
    stretch.fine = out.fine.size();
    stretch.coarse = out.coarse.size();
    for (int i = first; i < last; ++i)
      AppendRun(spline, length * i / runs, length * (i + 1) / runs, out.fine);
    for (; sleeper < sleepers && (sleeper + 0.5) * kSleeperSpacing < to; ++sleeper) {
      AppendSleeper(spline, (sleeper + 0.5) * kSleeperSpacing, out.fine);
    }
    AppendRun(spline, from, to, out.coarse, true);
    stretch.fineCount = out.fine.size() - stretch.fine;
    stretch.coarseCount = out.coarse.size() - stretch.coarse;
    const glm::vec3 a = spline.PositionAt(from), b = spline.PositionAt(to);
    stretch.middle = spline.PositionAt((from + to) / 2);
    // The track between the ends strays from their chord by no more than its length allows.
    stretch.reach =
        std::max(glm::length(a - stretch.middle), glm::length(b - stretch.middle)) + kBallastWidth;
    out.stretches.push_back(stretch);
  }
}

}  // namespace ts
