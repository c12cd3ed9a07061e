// What the loaded scenes show in 3D this frame, sorted by solid: every enabled Shape on an active
// object, and the track of every active spline, less what the camera cannot see and less the
// decor that the quality preset leaves out. It only reads the scene.
//
// Decor is the scenery of the three environments: each child of Environment/City,
// Environment/Snow and Environment/Village but their Ground, with everything under it. A share
// below 1 keeps an even spread of them by their place among their siblings, so the same ones
// show every frame and nothing flickers.
//
// The shapes and splines are found by a walk of the scenes only when their contents change (an
// object or a component comes or goes) or the decor share does; each frame reads the list found.
// Given a StaticScenery, the shapes that stand still are merged into it and left out of the lists;
// the scenery starts afresh whenever the list is found again. The track stays in the lists: merged,
// its tens of thousands of pieces would hold some 40 MB of vertices in the GL.
#pragma once

#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "device/Frustum.h"
#include "device/ShapeInstance.h"
#include "device/ShapeMesh.h"
#include "device/StaticScenery.h"
#include "device/TrackLayout.h"

namespace ts {

class GameObject;
class Scene;
class Shape;
class Spline;

// Which solids a gather keeps beyond what the view sees.
struct DrawFilter {
  float decorShare = 1;      // 0..1 of the decor objects
  bool castersOnly = false;  // only shapes that cast shadows, and the track (a shadow pass)
  // With movers (a shadow pass): whether the still casters are listed too, or only watched.
  bool keepStill = true;
  // Track farther than this from `eye` is drawn in its coarse form (TrackLayout).
  glm::vec3 eye{0.0f};
  float fineTrackWithin = std::numeric_limits<float>::infinity();
};

// A stretch of one kind's list drawn in one call: opaque or translucent, the same surface, (for
// spheres and capsules) all at one level of detail for how far off they are, and all in or all
// out of the sun's shadow picture.
struct DrawRun {
  bool translucent = false;
  Surface surface = Surface::Plain;
  int detail = 0;       // ShapeMesh's level, 0 the finest
  bool sunlit = false;  // wholly outside the shadow picture: nothing there to look up
  size_t first = 0, count = 0;
};

class DrawList {
 public:
  // Refills the lists from `scenes`, keeping only what `view` sees when one is given. Steady state
  // allocates nothing: the lists keep their room, and the track of a spline is laid once and
  // kept while the spline stays as it was.
  // With `statics`, a shown opaque shape of a kind that merges joins it instead of the lists,
  // and leaves it for the lists when it changes.
  void Gather(const std::vector<Scene*>& scenes, const Frustum* view = nullptr,
              const DrawFilter& filter = {}, StaticScenery* statics = nullptr);
  // A shadow pass's gather, for a picture of the still casters that is kept while they stay as
  // they are: a shape that has moved since it was found goes to `movers` from then on; the rest,
  // and the track, go to this list (only if `filter.keepStill`).
  void Gather(const std::vector<Scene*>& scenes, const Frustum& view, const DrawFilter& filter,
              DrawList& movers);
  // Changes each time the still casters change: one starts to move, comes, goes or is re-laid.
  unsigned long long stillRevision() const { return stillRevision_; }

  // Whether decor item `index` (its place among the decor of its environment) shows at `share`:
  // exactly round-down-or-up of share times the count show, spread evenly.
  static bool KeepsDecor(int index, float share);

  // Orders each list into opaque runs by surface, front to back from `eye` (what is near covers
  // what is behind, which then costs no shading), with spheres and capsules in runs by their level
  // of detail at their distance from the eye (ShapeMesh::DetailAt); then translucent runs by
  // surface and detail, in the order gathered. Given the sun's view of a shadow picture, a
  // solid that lies wholly outside it (grown by `lookupMargin`, how far off its surface the
  // shadow is looked up) goes into runs of its own, marked sunlit. Fills runs().
  void SortForDrawing(glm::vec3 eye, const Frustum* shadowed = nullptr, float lookupMargin = 0);

  const std::vector<ShapeInstance>& of(ShapeKind kind) const {
    return lists_[static_cast<int>(kind)];
  }
  // The runs of the last SortForDrawing.
  const std::vector<DrawRun>& runs(ShapeKind kind) const { return runs_[static_cast<int>(kind)]; }
  size_t total() const;
  // Decor shapes in the lists after the last gather.
  size_t decorDrawn() const { return decorDrawn_; }

 private:
  // The laid track of one spline, and what it was laid from.
  struct LaidTrack {
    const Spline* spline = nullptr;
    double length = -1;
    glm::vec3 start{0}, end{0};
    TrackPieces pieces;
    bool seen = false;
  };

  // A shape or spline found in the scenes; decor the share leaves out is not kept.
  struct Candidate {
    const GameObject* object;
    const Shape* shape;
    const Spline* spline;
    bool decor;
    int merged = -1;     // its entry in the static scenery
    bool loose = false;  // changed after it was merged: drawn on its own from then on
    // A shadow pass's: where it was found, whether it has moved since, whether it was still
    // and shown at the last gather.
    glm::mat4 foundAt{0.0f};
    bool found = false, moves = false, still = false;
  };
  struct SortKey {
    int group;
    float distance2;
    size_t index;
  };

  void GatherAll(const std::vector<Scene*>& scenes, const Frustum* view, const DrawFilter& filter,
                 StaticScenery* statics, DrawList* movers);
  void Clear();
  void GatherCandidate(Candidate& c, const Frustum* view, const DrawFilter& filter,
                       StaticScenery* statics, DrawList* movers);
  // Whether `c`, placed as `instance` now, has moved since it was found.
  static bool Moves(Candidate& c, const ShapeInstance& instance);
  // A new walk keeps what the last one knew of each shape's motion, so one that moves is not
  // taken for still again.
  void KeepWhatWasKnown();
  static const void* ComponentOf(const Candidate& c);
  void FindCandidates(const std::vector<Scene*>& scenes, float share, StaticScenery* statics);
  // Whether `c`'s shape is drawn by the static scenery: it stays there while unchanged, and a
  // shown shape that never changed joins it.
  bool DrawnMerged(Candidate& c, StaticScenery& statics);
  // A candidate gone from view (switched off, destroyed) leaves the static scenery.
  static void Unmerge(Candidate& c, StaticScenery* statics);
  static ShapeInstance InstanceOf(const Shape& shape);
  // The decor roots of `scenes` with whether each shows at `share`, sorted for lookup.
  void FindDecor(const std::vector<Scene*>& scenes, float share);
  // Whether `object` lies under a decor root: 0 not decor, 1 decor shown, -1 decor left out.
  int DecorState(const GameObject* object) const;
  void AddShape(const ShapeInstance& instance, ShapeKind kind, const Frustum* view);
  void SortList(ShapeKind kind, glm::vec3 eye, const Frustum* shadowed, float lookupMargin);
  void AddTrack(const Spline& spline, const Frustum* view, const DrawFilter& filter);
  LaidTrack& TrackOf(const Spline& spline);

  std::array<std::vector<ShapeInstance>, kShapeKindCount> lists_;
  std::array<std::vector<DrawRun>, kShapeKindCount> runs_;
  std::vector<Candidate> candidates_, known_;
  unsigned long long candidatesRevision_ = ~0ull;
  std::vector<Scene*> candidateScenes_;
  float candidateShare_ = -1;
  std::vector<SortKey> keys_;
  std::vector<ShapeInstance> sorted_;
  std::vector<LaidTrack> tracks_;
  std::vector<std::pair<const GameObject*, bool>> decor_;
  size_t decorDrawn_ = 0;
  unsigned long long stillRevision_ = 0;
};

}  // namespace ts
