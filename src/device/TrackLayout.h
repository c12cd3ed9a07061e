// The permanent way laid along a spline: a ballast bed, sleepers across it and two rails, as
// boxes that follow the curve. Branch lines are splines of their own and get the same track.
//
// Track far off is laid a second, coarser way as well: in stretches of kStretchLength, one bed,
// two rails and, for the sleepers, one band of their colour blended with the ballast that shows
// between them. Where the sleepers lie a pixel or two apart on the screen the two look the same,
// and a stretch of the coarse form is 4 boxes against some 24.
#pragma once

#include <vector>

#include "device/ShapeInstance.h"

namespace ts {

class Spline;

// One stretch of a laid track: where it lies and its pieces in either form.
struct TrackStretch {
  glm::vec3 middle{0.0f};
  float reach = 0;  // from the middle to the farthest end
  size_t fine = 0, fineCount = 0, coarse = 0, coarseCount = 0;
};

struct TrackPieces {
  std::vector<ShapeInstance> fine, coarse;
  std::vector<TrackStretch> stretches;
};

class TrackLayout {
 public:
  // Metres, standard gauge.
  static constexpr float kGauge = 1.435f;
  // Height of the rail tops above the spline, where the cars' wheels run.
  static constexpr float kRailTop = 0.3f;
  static constexpr float kSleeperSpacing = 0.65f;
  // Rails and ballast are laid in straight pieces this long, short enough to follow curves.
  static constexpr float kPieceLength = 2.0f;
  // The coarse form's pieces: on the tightest curves of the routes a chord this long sags a few
  // centimetres, which far off is far below a pixel.
  static constexpr int kPiecesAStretch = 4;
  // Never coarse nearer than this: the fine bed's stones fade out by here (the solid shader).
  static constexpr float kCoarseNoNearer = 50;
  // The sleepers lie closer than this on the screen where the coarse form takes over.
  static constexpr float kSleeperPixels = 2;

  // How far off the track is drawn fine in a view `pixelsHigh` tall across `fieldOfView`
  // degrees: out to where its sleepers, seen side on, lie kSleeperPixels apart.
  static float FineWithin(float pixelsHigh, float fieldOfView);

  // Lays `spline` in both forms, stretch by stretch, into `out` (emptied first), all of it boxes.
  // A spline shorter than a sleeper spacing gets no track.
  static void Lay(const Spline& spline, TrackPieces& out);
};

}  // namespace ts
