// The permanent way laid along a spline: a ballast bed, sleepers across it and two rails, as
// boxes that follow the curve. Branch lines are splines of their own and get the same track.
#pragma once

#include <vector>

#include "device/ShapeInstance.h"

namespace ts {

class Spline;

class TrackLayout {
 public:
  // Metres, standard gauge.
  static constexpr float kGauge = 1.435f;
  // Height of the rail tops above the spline, where the cars' wheels run.
  static constexpr float kRailTop = 0.3f;
  static constexpr float kSleeperSpacing = 0.65f;
  // Rails and ballast are laid in straight pieces this long, short enough to follow curves.
  static constexpr float kPieceLength = 2.0f;

  // Appends the track of `spline` to `out`, all of it boxes. A spline shorter than a sleeper
  // spacing gets no track.
  static void Append(const Spline& spline, std::vector<ShapeInstance>& out);
};

}  // namespace ts
