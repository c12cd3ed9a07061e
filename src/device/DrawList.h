// What the loaded scenes show in 3D this frame, sorted by solid: every enabled Shape on an active
// object, and the track of every active spline, less what the camera cannot see. It only reads
// the scene.
#pragma once

#include <array>
#include <vector>

#include "device/Frustum.h"
#include "device/ShapeInstance.h"
#include "device/ShapeMesh.h"

namespace ts {

class Scene;
class Shape;
class Spline;

class DrawList {
 public:
  // Refills the lists from `scenes`, keeping only what `view` sees when one is given. Steady state
  // allocates nothing: the lists keep their room, and the track of a spline is laid once and
  // kept while the spline stays as it was.
  void Gather(const std::vector<Scene*>& scenes, const Frustum* view = nullptr);

  const std::vector<ShapeInstance>& of(ShapeKind kind) const {
    return lists_[static_cast<int>(kind)];
  }
  size_t total() const;

 private:
  // The laid track of one spline, and what it was laid from.
  struct LaidTrack {
    const Spline* spline = nullptr;
    double length = -1;
    glm::vec3 start{0}, end{0};
    std::vector<ShapeInstance> pieces;
    bool seen = false;
  };

  void AddShape(const Shape& shape, const Frustum* view);
  void AddTrack(const Spline& spline, const Frustum* view);
  LaidTrack& TrackOf(const Spline& spline);

  std::array<std::vector<ShapeInstance>, kShapeKindCount> lists_;
  std::vector<LaidTrack> tracks_;
};

}  // namespace ts
