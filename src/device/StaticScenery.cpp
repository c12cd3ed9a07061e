#include "device/StaticScenery.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Shape.h"

namespace ts {

namespace {

// Half the extent, along each world axis, of a unit solid placed by `model`: each of the solids
// fits in the unit cube round its centre.
glm::vec3 HalfExtentOf(const glm::mat4& model) {
  return 0.5f * (glm::abs(glm::vec3(model[0])) + glm::abs(glm::vec3(model[1])) +
                 glm::abs(glm::vec3(model[2])));
}

// The normal turned as the solid shader turns it for an instance, so a merged face is lit as the
// same face drawn on its own.
glm::vec3 WorldNormal(const glm::mat4& model, glm::vec3 normal) {
  const glm::vec3 scale2(glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                         glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                         glm::dot(glm::vec3(model[2]), glm::vec3(model[2])));
  return glm::normalize(glm::mat3(model) * (normal / glm::max(scale2, glm::vec3(1e-12f))));
}

}  // namespace

bool StaticScenery::Merges(ShapeKind kind) {
  return kind != ShapeKind::Sphere && kind != ShapeKind::Capsule;
}

void StaticScenery::Clear() {
  entries_.clear();
  movers_.clear();
  chunks_.clear();
  merged_ = 0;
}

int StaticScenery::Join(const Shape& shape, ShapeKind kind, const ShapeInstance& instance) {
  Transform* transform = shape.gameObject()->transform();
  // Told only of changes after this look: what moved before the join is where it now is.
  transform->MarkSeen();
  movers_.emplace_back(transform);
  const glm::vec3 at = instance.model[3];
  const glm::ivec2 cell(static_cast<int>(std::floor(at.x / kChunkSize)),
                        static_cast<int>(std::floor(at.z / kChunkSize)));
  const int chunk = ChunkFor(instance.surface, kind == ShapeKind::Plane, cell);
  const int entry = static_cast<int>(entries_.size());
  entries_.push_back({&shape, kind, instance, shape.color, shape.size, shape.emissive,
                      shape.material, shape.shape, chunk, true});
  chunks_[chunk].members.push_back(entry);
  chunks_[chunk].dirty = true;
  ++merged_;
  return entry;
}

int StaticScenery::ChunkFor(Surface surface, bool twoSided, glm::ivec2 cell) {
  // Few patches are open at a time and a level joins its shapes in the order it was built, so
  // the last patches found are the likeliest.
  for (size_t i = chunks_.size(); i-- > 0;) {
    const StaticChunk& c = chunks_[i];
    if (c.surface == surface && c.twoSided == twoSided && c.cell == cell)
      return static_cast<int>(i);
  }
  StaticChunk chunk;
  chunk.surface = surface;
  chunk.twoSided = twoSided;
  chunk.cell = cell;
  chunks_.push_back(std::move(chunk));
  return static_cast<int>(chunks_.size() - 1);
}

bool StaticScenery::Unchanged(int entry) const {
  const Entry& e = entries_[entry];
  const Shape& s = *e.shape;
  return !movers_[entry].moved && s.color == e.color && s.size == e.size &&
         s.emissive == e.emissive && s.material == e.material && s.shape == e.shapeName;
}

void StaticScenery::See(const Frustum& view) {
  for (StaticChunk& chunk : chunks_) {
    if (chunk.dirty || view.Holds(chunk.low, chunk.high)) {
      chunk.sight = ChunkSight::Whole;
    } else {
      chunk.sight = view.Sees(chunk.low, chunk.high) ? ChunkSight::Edge : ChunkSight::Hidden;
    }
  }
}

bool StaticScenery::AtEdge(int entry) const {
  const Entry& e = entries_[entry];
  return e.inChunk && chunks_[e.chunk].sight == ChunkSight::Edge;
}

void StaticScenery::Leave(int entry) {
  Entry& e = entries_[entry];
  if (!e.inChunk) return;
  e.inChunk = false;
  StaticChunk& chunk = chunks_[e.chunk];
  std::erase(chunk.members, entry);
  chunk.dirty = true;
  --merged_;
}

const std::vector<MeshVertex>& StaticScenery::MeshOf(ShapeKind kind) {
  std::vector<MeshVertex>& mesh = meshes_[static_cast<int>(kind)];
  if (mesh.empty()) mesh = ShapeMesh::Build(kind);
  return mesh;
}

void StaticScenery::Lay(int chunk, std::vector<MergedVertex>& out) {
  StaticChunk& c = chunks_[chunk];
  for (int member : c.members) {
    const Entry& e = entries_[member];
    const glm::mat4& model = e.instance.model;
    // A mirror turns a solid's triangles round; turning them back keeps its outer faces the
    // ones the culling keeps.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    const std::vector<MeshVertex>& mesh = MeshOf(e.kind);
    for (size_t t = 0; t + 2 < mesh.size(); t += 3) {
      for (size_t corner :
           {size_t{0}, mirrored ? size_t{2} : size_t{1}, mirrored ? size_t{1} : size_t{2}}) {
        const MeshVertex& v = mesh[t + corner];
        out.push_back({glm::vec3(model * glm::vec4(v.position, 1.0f)), WorldNormal(model, v.normal),
                       v.position, e.instance.color, e.instance.emissive});
      }
    }
  }
  Bound(c);
  c.dirty = false;
}

void StaticScenery::Bound(StaticChunk& chunk) {
  for (size_t i = 0; i < chunk.members.size(); ++i) {
    const glm::mat4& model = entries_[chunk.members[i]].instance.model;
    const glm::vec3 centre = model[3];
    const glm::vec3 half = HalfExtentOf(model);
    chunk.low = i == 0 ? centre - half : glm::min(chunk.low, centre - half);
    chunk.high = i == 0 ? centre + half : glm::max(chunk.high, centre + half);
  }
}

}  // namespace ts
