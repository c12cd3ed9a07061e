#include "platform/physics/BoundsTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ts {

namespace {

// How far a leaf's box reaches beyond its collider, so small motions do not move the leaf; a
// collider that has moved out of its leaf once is likely to go on moving (a train's car), so it
// gets more room.
constexpr float kMargin = 0.25f;
constexpr float kMovingMargin = 2.0f;
// Float rounding grows with the distance from the origin; boxes keep this share of it in hand.
constexpr float kRelativeSlack = 1e-4f;

float LargestMagnitude(glm::vec3 v) {
  return std::max(std::abs(v.x), std::max(std::abs(v.y), std::abs(v.z)));
}

Bounds Grown(const Bounds& b, float margin) {
  const float m =
      margin + kRelativeSlack * std::max(LargestMagnitude(b.min), LargestMagnitude(b.max));
  return {b.min - m, b.max + m};
}

Bounds Union(const Bounds& a, const Bounds& b) {
  return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

bool Contains(const Bounds& outer, const Bounds& inner) {
  return glm::all(glm::lessThanEqual(outer.min, inner.min)) &&
         glm::all(glm::lessThanEqual(inner.max, outer.max));
}

float Area(const Bounds& b) {
  const glm::vec3 d = b.max - b.min;
  return 2.0f * (d.x * d.y + d.y * d.z + d.z * d.x);
}

}  // namespace

int BoundsTree::Insert(Collider* collider, const Bounds& bounds) {
  const int leaf = NewNode();
  Node& node = nodes_[leaf];
  node.box = Grown(bounds, kMargin);
  node.collider = collider;
  InsertLeaf(leaf);
  return leaf;
}

void BoundsTree::Remove(int leaf) {
  RemoveLeaf(leaf);
  FreeNode(leaf);
}

void BoundsTree::Move(int leaf, const Bounds& bounds) {
  if (Contains(nodes_[leaf].box, Grown(bounds, 0.0f))) return;
  RemoveLeaf(leaf);
  nodes_[leaf].box = Grown(bounds, kMovingMargin);
  InsertLeaf(leaf);
}

int BoundsTree::NewNode() {
  int node = free_;
  if (node >= 0) {
    free_ = nodes_[node].parent;
  } else {
    node = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
  }
  nodes_[node] = Node{};
  return node;
}

void BoundsTree::FreeNode(int node) {
  nodes_[node] = Node{};
  nodes_[node].parent = free_;
  free_ = node;
}

// The sibling whose pairing adds the least surface to the tree, as in Box2D's dynamic tree.
int BoundsTree::BestSibling(const Bounds& box) const {
  int index = root_;
  while (!nodes_[index].leaf()) {
    const Node& node = nodes_[index];
    const float combined = Area(Union(node.box, box));
    const float here = 2.0f * combined;
    const float inherited = 2.0f * (combined - Area(node.box));
    auto descend = [&](int child) {
      const Node& c = nodes_[child];
      const float grown = Area(Union(c.box, box));
      return (c.leaf() ? grown : grown - Area(c.box)) + inherited;
    };
    const float left = descend(node.left);
    const float right = descend(node.right);
    if (here < left && here < right) break;
    index = left < right ? node.left : node.right;
  }
  return index;
}

void BoundsTree::InsertLeaf(int leaf) {
  if (root_ < 0) {
    root_ = leaf;
    nodes_[leaf].parent = -1;
    return;
  }
  const int sibling = BestSibling(nodes_[leaf].box);
  const int branch = NewNode();
  const int above = nodes_[sibling].parent;
  Node& b = nodes_[branch];
  b.parent = above;
  b.left = sibling;
  b.right = leaf;
  if (above < 0) {
    root_ = branch;
  } else if (nodes_[above].left == sibling) {
    nodes_[above].left = branch;
  } else {
    nodes_[above].right = branch;
  }
  nodes_[sibling].parent = branch;
  nodes_[leaf].parent = branch;
  Refit(branch);
}

void BoundsTree::RemoveLeaf(int leaf) {
  if (leaf == root_) {
    root_ = -1;
    return;
  }
  const int branch = nodes_[leaf].parent;
  const int above = nodes_[branch].parent;
  const int sibling = nodes_[branch].left == leaf ? nodes_[branch].right : nodes_[branch].left;
  nodes_[sibling].parent = above;
  if (above < 0) {
    root_ = sibling;
  } else {
    if (nodes_[above].left == branch) {
      nodes_[above].left = sibling;
    } else {
      nodes_[above].right = sibling;
    }
  }
  FreeNode(branch);
  nodes_[leaf].parent = -1;
  if (above >= 0) Refit(above);
}

// Boxes and heights again from `node` up to the root, balancing on the way.
void BoundsTree::Refit(int node) {
  while (node >= 0) {
    node = Balance(node);
    Node& n = nodes_[node];
    n.height = 1 + std::max(nodes_[n.left].height, nodes_[n.right].height);
    n.box = Union(nodes_[n.left].box, nodes_[n.right].box);
    node = n.parent;
  }
}

// Lifts the taller child of `node` when the two differ in height by more than one; returns the
// node now standing where `node` stood.
int BoundsTree::Balance(int node) {
  const Node& n = nodes_[node];
  if (n.leaf() || n.height < 2) return node;
  const int difference = nodes_[n.right].height - nodes_[n.left].height;
  if (difference > 1) return Rotate(node, n.right, n.left);
  if (difference < -1) return Rotate(node, n.left, n.right);
  return node;
}

// `up` (a child of `node`) takes its parent's place; `node` goes under it with `other` and the
// shorter of `up`'s children, and `up` keeps the taller one.
int BoundsTree::Rotate(int node, int up, int other) {
  Node& a = nodes_[node];
  Node& u = nodes_[up];
  int taller = u.left;
  int shorter = u.right;
  if (nodes_[taller].height < nodes_[shorter].height) std::swap(taller, shorter);
  u.parent = a.parent;
  if (u.parent < 0) {
    root_ = up;
  } else if (nodes_[u.parent].left == node) {
    nodes_[u.parent].left = up;
  } else {
    nodes_[u.parent].right = up;
  }
  a.parent = up;
  u.left = node;
  u.right = taller;
  a.left = other;
  a.right = shorter;
  nodes_[shorter].parent = node;
  a.box = Union(nodes_[other].box, nodes_[shorter].box);
  a.height = 1 + std::max(nodes_[other].height, nodes_[shorter].height);
  u.box = Union(a.box, nodes_[taller].box);
  u.height = 1 + std::max(a.height, nodes_[taller].height);
  return up;
}

float BoundsTree::RaySlack(glm::vec3 origin) {
  return kRelativeSlack * (1.0f + LargestMagnitude(origin));
}

BoundsTree::Ray BoundsTree::MakeRay(glm::vec3 origin, glm::vec3 direction) {
  Ray ray{origin, direction, glm::vec3(0.0f), RaySlack(origin)};
  for (int i = 0; i < 3; ++i) {
    const float reciprocal = 1.0f / direction[i];
    if (std::isfinite(reciprocal)) ray.reciprocal[i] = reciprocal;
  }
  return ray;
}

float BoundsTree::Entry(const Bounds& box, const Ray& ray) {
  float entry = 0.0f;
  float exit = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    const float low = box.min[i] - ray.slack;
    const float high = box.max[i] + ray.slack;
    const float origin = ray.origin[i];
    if (ray.direction[i] == 0.0f) {
      if (origin < low || origin > high) return -1.0f;
      continue;
    }
    // A direction so short on this axis that its reciprocal overflows is divided by.
    const float reciprocal = ray.reciprocal[i];
    float near =
        reciprocal != 0.0f ? (low - origin) * reciprocal : (low - origin) / ray.direction[i];
    float far =
        reciprocal != 0.0f ? (high - origin) * reciprocal : (high - origin) / ray.direction[i];
    if (near > far) std::swap(near, far);
    entry = std::max(entry, near);
    exit = std::min(exit, far);
    if (entry > exit) return -1.0f;
  }
  return entry;
}

}  // namespace ts
