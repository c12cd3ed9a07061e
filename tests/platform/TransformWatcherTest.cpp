// The notice a transform gives those who keep something worked out from its place in the world.
#include <gtest/gtest.h>

#include <memory>

#include "platform/EngineComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

// Registers itself on a transform when built and counts the notices that arrive. Both members are
// initialised before the constructor body calls Watch, so told already starts at zero by then.
class CountingWatcher final : public TransformWatcher {
 public:
  explicit CountingWatcher(Transform* t) : watched(t) { Watch(t); }
  // Lets go of the transform. After Stop this is a second Watch(nullptr) in a row, which the
  // two-watcher test goes through.
  ~CountingWatcher() { Watch(nullptr); }
  void WorldPlaceChanged() override { ++told; }
  // Reads the place again, as the physics world does when it works a shape out.
  void Look() {
    // Zeroing the count and marking the place as seen belong together: MarkSeen is what allows the
    // next change to be told, and told then counts from that moment.
    told = 0;
    watched->MarkSeen();
  }
  void Stop() { Watch(nullptr); }

  Transform* watched;
  int told = 0;
};

// A root with a child, a grandchild (watched) and the grandchild's sibling, and an object apart.
struct Tree {
  Transform* root;
  Transform* middle;
  Transform* leaf;
  Transform* sibling;
  Transform* other;
};

// TearDown drops the engine before watcher_ is destroyed, so the watcher outlives the engine and
// its destructor's Watch(nullptr) runs after the scene has gone.
class TransformWatcherTest : public EngineFixture {
 protected:
  void SetUp() override {
    StartEngine();
    RegisterEngineComponents();
    Build();
  }

  // A fresh tree, its leaf's watcher up to date.
  void Build() {
    tree_.root = Make("Root", nullptr);
    tree_.middle = Make("Middle", tree_.root);
    tree_.leaf = Make("Leaf", tree_.middle);
    tree_.sibling = Make("Sibling", tree_.middle);
    tree_.other = Make("Other", nullptr);
    // When Build runs again, the new watcher is made before the old one is destroyed. The old tree
    // stays in the persistent scene, so the old watcher can still let go of its leaf.
    watcher_ = std::make_unique<CountingWatcher>(tree_.leaf);
    watcher_->Look();
  }

  Transform* Make(const char* name, Transform* parent) {
    GameObject* o = engine_->scenes().persistentScene()->CreateObject(
        name, parent ? parent->gameObject() : nullptr);
    return o->transform();
  }

  Tree tree_{};
  std::unique_ptr<CountingWatcher> watcher_;
};

struct ChangeCase {
  const char* name;
  // A lambda without captures converts to this plain function pointer. It gets the tree as an
  // argument because each case runs on a newly built one.
  void (*change)(Tree& t);
  // The notices expected before the watcher looks again, either 0 or 1.
  int told;
};

const ChangeCase kChanges[] = {
    {"own position",
     [](Tree& t) {
       t.leaf->SetLocalPosition({1, 0, 0});
     },
     1},
    {"ancestor's rotation",
     [](Tree& t) {
       t.root->SetLocalRotation(QuatFromEuler({0, 30, 0}));
     },
     1},
    {"parent's scale",
     [](Tree& t) {
       t.middle->SetLocalScale({2, 2, 2});
     },
     1},
    {"world position",
     [](Tree& t) {
       t.leaf->SetPosition({0, 4, 0});
     },
     1},
    {"turned by Rotate",
     [](Tree& t) {
       t.middle->Rotate({0, 1, 0}, 10.0f);
     },
     1},
    {"ancestor translated",
     [](Tree& t) {
       t.root->Translate({0, 0, 1});
     },
     1},
    {"re-parented", [](Tree& t) { t.leaf->SetParent(t.other, false); }, 1},
    {"ancestor re-parented", [](Tree& t) { t.middle->SetParent(t.other, true); }, 1},
    {"many changes before a look are told once",
     [](Tree& t) {
       // Four moves on three levels of the chain, the root twice, with no look between them, so
       // the count stays at 1.
       t.root->SetLocalPosition({1, 0, 0});
       t.middle->SetLocalPosition({0, 1, 0});
       t.leaf->SetLocalPosition({0, 0, 1});
       t.root->SetLocalPosition({2, 0, 0});
     },
     1},
    {"an unrelated object moved",
     [](Tree& t) {
       t.other->SetLocalPosition({5, 0, 0});
     },
     0},
    {"a sibling moved",
     [](Tree& t) {
       t.sibling->SetLocalPosition({5, 0, 0});
     },
     0},
    {"siblings reordered", [](Tree& t) { t.sibling->SetSiblingIndex(0); }, 0},
};

TEST_F(TransformWatcherTest, EveryChangeOfItsPlaceIsToldOnceUntilItLooks) {
  for (const ChangeCase& c : kChanges) {
    SCOPED_TRACE(c.name);
    // A new tree for each case keeps a re-parenting or a move from reaching the cases after it.
    Build();
    c.change(tree_);
    EXPECT_EQ(watcher_->told, c.told);
    watcher_->Look();
    // Told again after a look.
    tree_.leaf->SetLocalPosition(tree_.leaf->localPosition() + glm::vec3(0, 0, 1));
    EXPECT_EQ(watcher_->told, 1);
  }
}

TEST_F(TransformWatcherTest, AWatcherOfAnAncestorLookingLeavesTheOthersToldAgain) {
  CountingWatcher ofMiddle(tree_.middle);
  ofMiddle.Look();
  tree_.root->SetLocalPosition({1, 0, 0});
  EXPECT_EQ(ofMiddle.told, 1);
  EXPECT_EQ(watcher_->told, 1);
  // The middle looks; the leaf has not, and keeps its own note.
  ofMiddle.Look();
  // The middle's count goes from 0 to 1 again, while the leaf's stays at 1 instead of reaching 2,
  // because only the middle has looked since the first move.
  tree_.root->SetLocalPosition({2, 0, 0});
  EXPECT_EQ(ofMiddle.told, 1);
  EXPECT_EQ(watcher_->told, 1) << "the leaf was told already and has not looked";
  watcher_->Look();
  tree_.root->SetLocalPosition({3, 0, 0});
  EXPECT_EQ(watcher_->told, 1);
}

TEST_F(TransformWatcherTest, TwoWatchersOfOneTransformAreBothToldAndEitherCanStop) {
  CountingWatcher second(tree_.leaf);
  second.Look();
  tree_.middle->SetLocalPosition({1, 0, 0});
  EXPECT_EQ(watcher_->told, 1);
  EXPECT_EQ(second.told, 1);
  watcher_->Stop();
  // Looking after Stop zeroes the count left by the first move, so the 0 expected below shows that
  // the second move was not told.
  watcher_->Look();
  second.Look();
  tree_.middle->SetLocalPosition({2, 0, 0});
  EXPECT_EQ(watcher_->told, 0);
  EXPECT_EQ(second.told, 1);
}

}  // namespace
}  // namespace ts
