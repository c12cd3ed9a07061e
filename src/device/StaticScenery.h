// The shapes that stand still, merged into a few vertex lists in world space: one per patch of
// ground (so the view still leaves out what it cannot see) and per way of drawing (surface, and
// whether both faces show). Thousands of boxes then cost a handful of draw calls and no
// per-frame upload.
//
// A shape joins when it is first shown, opaque and of a kind that merges cheaply; spheres and
// capsules stay instanced (they carry many vertices each, and far off they switch to a coarse
// mesh). A merged shape that moves, changes its colour, size, material or kind, or is switched
// off or destroyed leaves its patch for good: the patch is laid again without it, and from then on
// the shape is drawn on its own, as anything that moves is.
//
// A patch is drawn merged only where the view holds it whole. One that the view's edge cuts
// through is drawn shape by shape, each tested on its own, as before the merge: software GL
// shades every vertex it is sent, and a whole patch sent for a corner of it costs more than the
// draw calls it saves.
#pragma once

#include <array>
#include <deque>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "device/Frustum.h"
#include "device/ShapeInstance.h"
#include "device/ShapeMesh.h"
#include "platform/core/Transform.h"

namespace ts {

class Shape;

// One corner of a merged triangle, everything the solid shader reads per instance included.
struct MergedVertex {
  glm::vec3 position;  // world
  glm::vec3 normal;    // world, outward
  glm::vec3 local;     // on the unit solid, for the patterns that follow the solid
  glm::vec4 color;
  float emissive;
};

// A patch of ground's shapes of one way of drawing.
// How a patch stands to the view of the frame.
enum class ChunkSight { Hidden, Whole, Edge };

struct StaticChunk {
  Surface surface = Surface::Plain;
  bool twoSided = false;  // planes: seen from both sides, so never culled
  glm::ivec2 cell{0};
  glm::vec3 low{0.0f}, high{0.0f};  // a box round every member, along the world's axes
  std::vector<int> members;         // entries, in the order they joined
  bool dirty = true;                // to be laid again before it is drawn
  // Of the last See; a patch laid anew counts as whole, its bound being out of date.
  ChunkSight sight = ChunkSight::Whole;
};

class StaticScenery {
 public:
  // Metres a side of the patches; small enough that the view leaves most of a level out, large
  // enough that a patch is worth a draw call.
  static constexpr float kChunkSize = 64;

  // Whether `kind` merges at all.
  static bool Merges(ShapeKind kind);
  // Forgets every shape and patch (the scenes' contents changed).
  void Clear();
  // Takes `shape`, drawn as `instance`, into its patch; the entry's number.
  int Join(const Shape& shape, ShapeKind kind, const ShapeInstance& instance);
  // Whether entry `entry`'s shape is still where and as it was when it joined (it is on and its
  // object active: the caller knows).
  bool Unchanged(int entry) const;
  // Sorts the patches by how `view` sees them.
  void See(const Frustum& view);
  // Whether entry `entry` lies in a patch the view's edge cuts: drawn on its own this frame.
  bool AtEdge(int entry) const;
  // Takes entry `entry` out of its patch, which is laid again before the next draw.
  void Leave(int entry);

  const std::vector<StaticChunk>& chunks() const { return chunks_; }
  // The triangles of `chunk`'s members, appended to `out`, and the chunk counted as laid.
  void Lay(int chunk, std::vector<MergedVertex>& out);
  // Shapes in the patches now.
  size_t merged() const { return merged_; }

 private:
  // Hears that a merged shape's transform (or an ancestor) changed.
  class Mover final : public TransformWatcher {
   public:
    explicit Mover(Transform* transform) { Watch(transform); }
    void WorldPlaceChanged() override { moved = true; }
    bool moved = false;
  };
  struct Entry {
    const Shape* shape;
    ShapeKind kind;
    ShapeInstance instance;
    glm::vec4 color;
    glm::vec3 size;
    bool emissive;
    std::string material, shapeName;
    int chunk;
    bool inChunk;
  };

  int ChunkFor(Surface surface, bool twoSided, glm::ivec2 cell);
  const std::vector<MeshVertex>& MeshOf(ShapeKind kind);
  void Bound(StaticChunk& chunk);

  std::vector<Entry> entries_;
  std::deque<Mover> movers_;  // beside entries_, which may move in memory while watchers may not
  std::vector<StaticChunk> chunks_;
  std::array<std::vector<MeshVertex>, kShapeKindCount> meshes_;
  size_t merged_ = 0;
};

}  // namespace ts
