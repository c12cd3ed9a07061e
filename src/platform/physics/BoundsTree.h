// The physics world's broad phase: a tree of axis-aligned boxes over the colliders, so a ray or an
// overlap query looks only at what lies near it. Each leaf keeps its collider's bounds grown by a
// margin, so a collider that moves a little stays in its leaf and only one that leaves it is
// placed again. The tree is kept balanced as leaves come and go (rotations as in an AVL tree).
//
// Queries are conservative: they hand over every collider whose grown box the ray or the box
// meets, and the caller makes the exact check. Nodes live in one array reused through a free
// list, so a world that has reached its size allocates nothing.
#pragma once

#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "platform/physics/Collider.h"

namespace ts {

class BoundsTree {
 public:
  // Returns the leaf that now holds `collider`.
  int Insert(Collider* collider, const Bounds& bounds);
  void Remove(int leaf);
  // The leaf's collider now has `bounds`: placed again only when they leave the leaf's box.
  void Move(int leaf, const Bounds& bounds);

  // Calls `visit(collider)` for each collider whose leaf meets `box`.
  template <class Visit>
  void Query(const Bounds& box, Visit&& visit) const;
  // Calls `visit(collider)` for each collider whose leaf the ray from `origin` along the unit
  // `direction` meets no further than `limit()` away, nearest leaves first; `limit` is asked again
  // after every visit, so the caller can shorten the ray as it finds hits.
  template <class Visit, class Limit>
  void Cast(glm::vec3 origin, glm::vec3 direction, Visit&& visit, Limit&& limit) const;

  int height() const { return root_ < 0 ? 0 : nodes_[root_].height; }

 private:
  struct Node {
    Bounds box;
    Collider* collider = nullptr;  // a leaf's; null for a branch
    int parent = -1;
    int left = -1;  // -1 for a leaf
    int right = -1;
    int height = 0;  // 0 for a leaf
    bool leaf() const { return left < 0; }
  };

  int NewNode();
  void FreeNode(int node);
  void InsertLeaf(int leaf);
  void RemoveLeaf(int leaf);
  int BestSibling(const Bounds& box) const;
  void Refit(int node);
  int Balance(int node);
  int Rotate(int node, int up, int other);
  // The ray from `origin` along `direction`, with what a cast works out once for all its boxes.
  struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
    // 1 / direction on each axis where that is finite (0 elsewhere): a box's planes are met at a
    // multiply each, not a division. The products round a little differently from the quotients,
    // far inside the slack the boxes are met with.
    glm::vec3 reciprocal;
    float slack;
  };
  static Ray MakeRay(glm::vec3 origin, glm::vec3 direction);
  // Where the ray enters `box` grown by the ray's slack, or a negative number when it misses it.
  static float Entry(const Bounds& box, const Ray& ray);
  // How much rounding a ray from `origin` may carry: boxes are met that much early, so a hit the
  // exact check finds right on a box's face is never missed.
  static float RaySlack(glm::vec3 origin);

  std::vector<Node> nodes_;
  int root_ = -1;
  int free_ = -1;  // first free node, linked through `parent`
  // A node a ray meets, with where it meets it.
  struct Pending {
    int node;
    float entry;
  };
  // Scratch of the queries, kept to spare allocations.
  mutable std::vector<int> stack_;
  mutable std::vector<Pending> pending_;
};

template <class Visit>
void BoundsTree::Query(const Bounds& box, Visit&& visit) const {
  if (root_ < 0) return;
  stack_.clear();
  stack_.push_back(root_);
  while (!stack_.empty()) {
    const Node& node = nodes_[stack_.back()];
    stack_.pop_back();
    if (!node.box.Intersects(box)) continue;
    if (node.leaf()) {
      visit(node.collider);
    } else {
      stack_.push_back(node.left);
      stack_.push_back(node.right);
    }
  }
}

template <class Visit, class Limit>
void BoundsTree::Cast(glm::vec3 origin, glm::vec3 direction, Visit&& visit, Limit&& limit) const {
  if (root_ < 0) return;
  const Ray ray = MakeRay(origin, direction);
  pending_.clear();
  const float rootEntry = Entry(nodes_[root_].box, ray);
  if (rootEntry >= 0.0f) pending_.push_back({root_, rootEntry});
  while (!pending_.empty()) {
    const Pending next = pending_.back();
    pending_.pop_back();
    // The limit only ever shortens, so a node beyond it now is beyond it for good.
    if (next.entry > limit()) continue;
    const Node& node = nodes_[next.node];
    if (node.leaf()) {
      visit(node.collider);
      continue;
    }
    Pending near{node.left, Entry(nodes_[node.left].box, ray)};
    Pending far{node.right, Entry(nodes_[node.right].box, ray)};
    if (near.entry < 0.0f || (far.entry >= 0.0f && far.entry < near.entry)) std::swap(near, far);
    // The nearer one goes on last, so it is looked at first.
    if (far.entry >= 0.0f) pending_.push_back(far);
    if (near.entry >= 0.0f) pending_.push_back(near);
  }
}

}  // namespace ts
