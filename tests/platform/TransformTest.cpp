/*
 * Exercises the transform hierarchy: Euler angle conventions, conversion between local and world
 * space through parents, reparenting, sibling order, motion, aiming and destruction. Tables of
 * named rows feed the parameterised tests, while the other fixtures build a small hierarchy in
 * SetUp that the test body then changes. The first groups compare through the tolerant helpers,
 * which print both values on a mismatch. The grouping tests at the end instead repeat the walks
 * one level at a time and demand identical bits, so reordering float arithmetic can fail there
 * while the tolerant tests still pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <type_traits>
#include <vector>

#include "platform/core/Transform.h"

namespace ts {
namespace {

// An absolute bound, not scaled to the size of the values; it serves for distances, quaternion
// dots and matrix elements alike.
constexpr float kTolerance = 1e-4f;

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected) {
  // Written as "within tolerance" so that a NaN distance, which compares false, falls through to
  // the failure below.
  if (glm::length(actual - expected) <= kTolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// q and -q are the same rotation.
::testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected) {
  // For unit quaternions the dot is the cosine of half the angle between them, so 0.9999 accepts
  // turns up to about 1.6 degrees apart. The absolute value makes the -1 from an opposite-signed
  // pair count as 1.
  if (std::abs(glm::dot(actual, expected)) >= 1.0f - kTolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "rotations differ: (" << actual.w << ", " << actual.x << ", " << actual.y << ", "
         << actual.z << ") vs (" << expected.w << ", " << expected.x << ", " << expected.y << ", "
         << expected.z << ")";
}

::testing::AssertionResult SameMatrix(const glm::mat4& actual, const glm::mat4& expected) {
  // glm indexes a matrix by column first, so column 3 holds the translation.
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      if (std::abs(actual[column][row] - expected[column][row]) > kTolerance) {
        return ::testing::AssertionFailure()
               << "matrices differ at column " << column << ", row " << row << ": "
               << actual[column][row] << " vs " << expected[column][row];
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Angles compared the short way round, so 359.99999 matches 0.
::testing::AssertionResult SameAngles(glm::vec3 actual, glm::vec3 expected) {
  for (int i = 0; i < 3; ++i) {
    // The range has to be checked on its own, because the wrapped comparison below would take -10
    // for 350 and 360 for 0.
    if (actual[i] < 0.0f || actual[i] >= 360.0f) {
      return ::testing::AssertionFailure()
             << "angle " << i << " = " << actual[i] << " is outside [0, 360)";
    }
    // std::remainder folds the difference into [-180, 180]: 359.9995 against 0 leaves about
    // -0.0005, which is within the bound.
    if (std::abs(std::remainder(actual[i] - expected[i], 360.0f)) > 1e-3f) {
      return ::testing::AssertionFailure()
             << "angle " << i << " = " << actual[i] << ", expected " << expected[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Names a failing table row instead of dumping its bytes.
template <class Case>
requires std::is_convertible_v<decltype(Case::name), const char*>
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Rejects both infinities and NaN, the two results a division by a zero scale can leave behind.
bool IsFinite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// ---- Euler conventions ----

struct EulerCase {
  // Also becomes the suffix of the generated test's name, so it must be unique in its table and
  // hold only letters, digits and underscores.
  const char* name;
  // Pitch about X, yaw about Y and roll about Z, in that component order.
  glm::vec3 degrees;
  // Where the local +Z axis should point in the world; `up` does the same for local +Y.
  glm::vec3 forward;
  glm::vec3 up;
};

class EulerConventionTest : public ::testing::TestWithParam<EulerCase> {};

// The transform has no parent, so world angles are its local ones. The table gives two axes and
// the third follows from them: at identity, (0, 1, 0) x (0, 0, 1) = (1, 0, 0).
TEST_P(EulerConventionTest, TurnsTheAxesAsTheGameExpects) {
  Transform t(nullptr);
  t.SetEulerAngles(GetParam().degrees);
  EXPECT_TRUE(Near(t.forward(), GetParam().forward));
  EXPECT_TRUE(Near(t.up(), GetParam().up));
  // The frame stays right-handed in the sense right = up x forward.
  EXPECT_TRUE(Near(t.right(), glm::cross(t.up(), t.forward())));
}

// The combined cases only come out like this when Z is applied first, then X, then Y.
INSTANTIATE_TEST_SUITE_P(
    Transform, EulerConventionTest,
    ::testing::Values(EulerCase{"Identity", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                      EulerCase{"Yaw90TurnsForwardToRight", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
                      EulerCase{"Pitch90TurnsForwardDown", {90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
                      EulerCase{"Roll90TurnsUpToLeft", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
                      EulerCase{"PitchThenYaw", {90, 90, 0}, {0, -1, 0}, {1, 0, 0}},
                      EulerCase{"RollThenPitch", {90, 0, 90}, {0, -1, 0}, {-1, 0, 0}},
                      EulerCase{"RollPitchYaw", {90, 90, 90}, {0, -1, 0}, {0, 0, 1}}),
    [](const auto& info) { return info.param.name; });

// Pairs the angles put in with the one normalised triple that should come back, since many triples
// describe the same rotation.
struct ReadBackCase {
  const char* name;
  glm::vec3 set;
  glm::vec3 expected;
};

class EulerReadBackTest : public ::testing::TestWithParam<ReadBackCase> {};

// Checks two separate promises: the angles come back in their normal form, and that form still
// builds the rotation it was read from.
TEST_P(EulerReadBackTest, ReadsBackNormalisedAngles) {
  const glm::quat q = QuatFromEuler(GetParam().set);
  EXPECT_TRUE(SameAngles(EulerFromQuat(q), GetParam().expected));
  EXPECT_TRUE(SameRotation(QuatFromEuler(EulerFromQuat(q)), q));
}

// In the vertical rows only the combined turn survives. Straight down, roll works against yaw: 30
// - 71 = -41, which wraps to 319. Straight up they add: 30 + 33 = 63, with pitch -90 read as 270.
INSTANTIATE_TEST_SUITE_P(
    Transform, EulerReadBackTest,
    ::testing::Values(ReadBackCase{"Plain", {10, 20, 30}, {10, 20, 30}},
                      ReadBackCase{"NegativeWraps", {-10, -30, -45}, {350, 330, 315}},
                      ReadBackCase{"OverOneTurnWraps", {0, 450, 720}, {0, 90, 0}},
                      ReadBackCase{"FullTurnIsZero", {0, 360, 0}, {0, 0, 0}},
                      // Past vertical, pitch folds back and yaw and roll flip round.
                      ReadBackCase{"PitchPastVertical", {100, 0, 0}, {80, 180, 180}},
                      // Straight down, yaw and roll turn about the same axis: roll reads 0.
                      ReadBackCase{"StraightDown", {90, 30, 71}, {90, 319, 0}},
                      ReadBackCase{"StraightUp", {-90, 30, 33}, {270, 63, 0}}),
    [](const auto& info) { return info.param.name; });

// Near vertical pitch, yaw and roll are badly conditioned separately; whatever is read back must
// still rebuild the same rotation.
TEST(TransformEuler, ReadBackRebuildsTheRotationEverywhere) {
  // The pitches cluster on and just beside vertical, where the conversion has to change method or
  // loses precision, and 135 lies past it. With 4 yaws and 3 rolls that makes 108 rotations.
  for (float pitch : {-90.0f, -89.99f, -45.0f, 0.0f, 30.0f, 89.99f, 89.9999f, 90.0f, 135.0f}) {
    for (float yaw : {0.0f, 45.0f, 190.0f, -100.0f}) {
      for (float roll : {0.0f, 15.0f, -170.0f}) {
        const glm::quat q = QuatFromEuler({pitch, yaw, roll});
        EXPECT_TRUE(SameRotation(QuatFromEuler(EulerFromQuat(q)), q))
            << "pitch " << pitch << " yaw " << yaw << " roll " << roll;
      }
    }
  }
}

// Parent and child turn about the same axis, so their angles simply add: 30 + 60 = 90.
TEST(TransformEuler, WorldAnglesComposeThroughTheParent) {
  Transform parent(nullptr);
  Transform child(nullptr);
  child.SetParent(&parent);
  parent.SetLocalEulerAngles({0, 30, 0});
  child.SetLocalEulerAngles({0, 60, 0});
  EXPECT_TRUE(SameAngles(child.eulerAngles(), {0, 90, 0}));
  EXPECT_TRUE(SameAngles(child.localEulerAngles(), {0, 60, 0}));

  // The world setter must take the parent's turn off before storing. Yaw is applied last, so the
  // parent's 30 comes straight off it: 200 - 30 = 170, and the pitch of 20 is untouched.
  child.SetEulerAngles({20, 200, 0});
  EXPECT_TRUE(SameAngles(child.eulerAngles(), {20, 200, 0}));
  EXPECT_TRUE(SameRotation(child.localRotation(), QuatFromEuler({20, 170, 0})));
}

// ---- World and local values through a parent chain ----

// Each level is translated, rotated and scaled differently, so any mistake in the order of the
// steps or in which level's values are used shows up.
class ParentChainTest : public ::testing::Test {
 protected:
  // The parent's uneven scale acts on a child that is turned inside it, so the child's world
  // matrix is skewed. Tests that need an exact world shape have to replace these values first.
  void SetUp() override {
    grandparent.SetLocalPosition({10, -2, 5});
    grandparent.SetLocalEulerAngles({0, 90, 0});
    grandparent.SetLocalScale({2, 2, 2});
    parent.SetParent(&grandparent, false);
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEulerAngles({30, -45, 10});
    parent.SetLocalScale({1, 3, 0.5f});
    child.SetParent(&parent, false);
    child.SetLocalPosition({-4, 0.5f, 2});
    child.SetLocalEulerAngles({5, 60, -20});
    child.SetLocalScale({0.5f, 0.5f, 0.5f});
  }

  // Declared from the top down, so destruction runs from the child up and no parent dies while its
  // child is still attached.
  Transform grandparent{nullptr};
  Transform parent{nullptr};
  Transform child{nullptr};
};

TEST_F(ParentChainTest, PointsRoundTripAndMatchTheMatrices) {
  const glm::mat4 toWorld = child.localToWorldMatrix();
  const glm::mat4 toLocal = child.worldToLocalMatrix();
  // The inverse must cancel every level's offset, turn and scale, including the skew, and leave
  // the identity.
  EXPECT_TRUE(SameMatrix(toLocal * toWorld, glm::mat4(1.0f)));
  for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(1, -2, 3), glm::vec3(-7, 0.25f, 40)}) {
    // Sends the point out and back both by the walking methods and by the matrices, so the two
    // routes check each other. The fourth component of 1 makes the matrix apply its translation.
    const glm::vec3 world = child.TransformPoint(p);
    EXPECT_TRUE(Near(world, glm::vec3(toWorld * glm::vec4(p, 1))));
    EXPECT_TRUE(Near(child.InverseTransformPoint(world), p));
    EXPECT_TRUE(Near(glm::vec3(toLocal * glm::vec4(world, 1)), p));
  }
}

TEST_F(ParentChainTest, WorldSettersRoundTrip) {
  child.SetPosition({3, 4, -5});
  EXPECT_TRUE(Near(child.position(), {3, 4, -5}));
  // Reads the stored local value back through the parent, so matching mistakes in the world setter
  // and getter cannot cancel out.
  EXPECT_TRUE(Near(parent.TransformPoint(child.localPosition()), {3, 4, -5}));

  const glm::quat target = QuatFromEuler({-15, 100, 45});
  child.SetRotation(target);
  EXPECT_TRUE(SameRotation(child.rotation(), target));
  // Scale takes no part in the composed rotation: it is the parent's world rotation times the
  // child's local one, in that order.
  EXPECT_TRUE(SameRotation(parent.rotation() * child.localRotation(), target));
}

// The chain's scales are far from 1, so a direction that picked up any of them would not keep its
// length of 2. The vector lies along local +Z and must therefore come out as twice the child's
// forward.
TEST_F(ParentChainTest, DirectionsTurnButDoNotStretch) {
  const glm::vec3 local(0, 0, 2);
  const glm::vec3 world = child.TransformDirection(local);
  EXPECT_NEAR(glm::length(world), 2.0f, kTolerance);
  EXPECT_TRUE(Near(world, 2.0f * child.forward()));
  EXPECT_TRUE(Near(child.InverseTransformDirection(world), local));
}

TEST(TransformWorld, ChildOfMovedTurnedScaledParent) {
  Transform parent(nullptr);
  Transform child(nullptr);
  child.SetParent(&parent);
  // The parent moves only after the child is attached, so the child's world values must follow the
  // parent's present state.
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({1, 0, 0});
  // Scaled to (2, 0, 0), yawed a quarter turn to (0, 0, -2), then moved by the parent.
  EXPECT_TRUE(Near(child.position(), {10, 0, -2}));
  EXPECT_TRUE(Near(child.forward(), {1, 0, 0}));
}

TEST(TransformWorld, LossyScaleFollowsTheChildAxes) {
  Transform parent(nullptr);
  Transform child(nullptr);
  child.SetParent(&parent);
  parent.SetLocalScale({2, 1, 1});
  child.SetLocalScale({1, 3, 1});
  // With the axes aligned the scales multiply one by one: 2 * 1, 1 * 3 and 1 * 1.
  EXPECT_TRUE(Near(child.lossyScale(), {2, 3, 1}));
  // A quarter yaw puts the child's forward along the parent's stretched X axis.
  child.SetLocalEulerAngles({0, 90, 0});
  // The child's Z now lies along the parent's X and gets its factor of 2, while the child's X lies
  // along the parent's Z and gets 1. Y is unaffected and stays 3.
  EXPECT_TRUE(Near(child.lossyScale(), {1, 3, 2}));
}

// Going from world to local undoes the parent's scale, and with X scaled by 0 a plain division
// would give infinity or NaN. The test asks only for finite results, since a position on the
// flattened axis cannot be recovered.
TEST(TransformWorld, ZeroScaleParentKeepsValuesFinite) {
  Transform parent(nullptr);
  Transform child(nullptr);
  parent.SetLocalScale({0, 1, 1});
  child.SetLocalPosition({1, 2, 3});
  // Keeping the world pose forces the local values to be computed through the zero scale.
  ASSERT_TRUE(child.SetParent(&parent, true));
  EXPECT_TRUE(IsFinite(child.localPosition()));
  EXPECT_TRUE(IsFinite(child.localScale()));
  EXPECT_TRUE(IsFinite(parent.InverseTransformPoint({5, 5, 5})));
  // Column 3 is the inverse's translation, where a bad reciprocal scale would meet the offset.
  EXPECT_TRUE(IsFinite(glm::vec3(parent.worldToLocalMatrix()[3])));
}

// ---- SetParent ----

TEST_F(ParentChainTest, ReparentingKeepsTheWorldPose) {
  Transform other(nullptr);
  other.SetLocalPosition({-3, 7, 1});
  other.SetLocalEulerAngles({0, -90, 180});
  other.SetLocalScale({4, 4, 4});
  // Uniform scales and an axis-aligned child keep the world shape representable everywhere.
  parent.SetLocalScale({1.5f, 1.5f, 1.5f});
  // Quarter turns line the child's axes up with its parent's, so its uneven scale adds no skew.
  child.SetLocalEulerAngles({0, 90, 0});
  // A rotation cannot express a mirror, so the negative sign has to survive in the scale on every
  // move.
  child.SetLocalScale({-1, 2, 3});  // mirrored, as a reversed bogie is

  // Goes from the parent to an unrelated transform, to no parent, to the grandparent and back. The
  // pose is measured again before each hop, so rounding does not add up over the four. The cast
  // gives the null entry the same type as the others, which the braced list needs.
  for (Transform* target : {&other, static_cast<Transform*>(nullptr), &grandparent, &parent}) {
    const glm::mat4 before = child.localToWorldMatrix();
    ASSERT_TRUE(child.SetParent(target, true));
    EXPECT_EQ(child.parent(), target);
    EXPECT_TRUE(SameMatrix(child.localToWorldMatrix(), before));
  }
}

// The skewed world matrix cannot be written as a position, a rotation and a scale once the child
// is a root. Only the first two are held to their old values; the scale just has to be finite.
TEST_F(ParentChainTest, ReparentingUnderSkewKeepsPositionAndRotation) {
  const glm::vec3 position = child.position();
  const glm::quat rotation = child.rotation();
  ASSERT_TRUE(child.SetParent(nullptr, true));
  EXPECT_TRUE(Near(child.position(), position));
  EXPECT_TRUE(SameRotation(child.rotation(), rotation));
  EXPECT_TRUE(IsFinite(child.localScale()));
}

TEST_F(ParentChainTest, ReparentingWithoutWorldPositionStaysKeepsLocalValues) {
  const glm::vec3 position = child.localPosition();
  const glm::quat rotation = child.localRotation();
  const glm::vec3 scale = child.localScale();
  ASSERT_TRUE(child.SetParent(&grandparent, false));
  // Exact equality is intended: without keeping the world pose the local values must stay
  // untouched, not be worked out again.
  EXPECT_EQ(child.localPosition(), position);
  EXPECT_EQ(child.localRotation(), rotation);
  EXPECT_EQ(child.localScale(), scale);
  // The unchanged local position now counts from the new parent, so the world position is allowed
  // to move.
  EXPECT_TRUE(Near(child.position(), grandparent.TransformPoint(position)));
}

TEST_F(ParentChainTest, ReparentingUpdatesBothChildLists) {
  Transform other(nullptr);
  ASSERT_TRUE(child.SetParent(&other));
  EXPECT_EQ(parent.childCount(), 0);
  // An assertion that stops the test, because the next line relies on there being a first child.
  ASSERT_EQ(other.childCount(), 1);
  EXPECT_EQ(other.GetChild(0), &child);
  ASSERT_TRUE(child.SetParent(nullptr));
  EXPECT_EQ(child.parent(), nullptr);
  EXPECT_EQ(other.childCount(), 0);
}

// Tries the transform itself, its child and its grandchild as the new parent. A cycle would leave
// the walks toward the root without an end.
TEST_F(ParentChainTest, RefusesCycles) {
  const glm::vec3 position = grandparent.localPosition();
  for (Transform* descendant : {&grandparent, &parent, &child}) {
    EXPECT_FALSE(grandparent.SetParent(descendant));
    EXPECT_EQ(grandparent.parent(), nullptr);
  }
  EXPECT_FALSE(parent.SetParent(&child));
  // A refusal must come before anything is detached: the old parent link, both child lists and the
  // local position all have to be as they were.
  EXPECT_EQ(parent.parent(), &grandparent);
  EXPECT_EQ(grandparent.children(), std::vector<Transform*>{&parent});
  EXPECT_EQ(parent.children(), std::vector<Transform*>{&child});
  EXPECT_EQ(child.childCount(), 0);
  EXPECT_EQ(grandparent.localPosition(), position);
}

// ---- Hierarchy queries ----

class SiblingTest : public ::testing::Test {
 protected:
  // Attaches in array order, so kids[i] starts at sibling index i.
  void SetUp() override {
    for (auto& c : kids) c.SetParent(&parent);
  }

  // Returns a copy, so an order taken earlier does not change with later moves.
  std::vector<Transform*> Order() const { return parent.children(); }

  Transform parent{nullptr};
  // Each element is built in place, so the array does not need Transform to be copyable or
  // movable. Standing after `parent`, the children are destroyed before it.
  Transform kids[4]{Transform(nullptr), Transform(nullptr), Transform(nullptr), Transform(nullptr)};
};

TEST_F(SiblingTest, ChildrenKeepTheOrderTheyWereAdded) {
  ASSERT_EQ(parent.childCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(parent.GetChild(i), &kids[i]);
    EXPECT_EQ(kids[i].GetSiblingIndex(), i);
  }
  // An index on either side of the range gives null, not an error, and a transform without a
  // parent reports index 0.
  EXPECT_EQ(parent.GetChild(-1), nullptr);
  EXPECT_EQ(parent.GetChild(4), nullptr);
  EXPECT_EQ(parent.GetSiblingIndex(), 0);
}

// The index is the place after the move, counted with the transform already taken out. From 0, 3,
// 1, 2, moving kids[0] to 2 leaves 3, 1, 2 and inserts it there, giving 3, 1, 0, 2. Out of range
// values clamp: -5 means first and 99 means last.
TEST_F(SiblingTest, SetSiblingIndexMovesAndClamps) {
  kids[3].SetSiblingIndex(1);
  EXPECT_EQ(Order(), (std::vector<Transform*>{&kids[0], &kids[3], &kids[1], &kids[2]}));
  kids[0].SetSiblingIndex(2);
  EXPECT_EQ(Order(), (std::vector<Transform*>{&kids[3], &kids[1], &kids[0], &kids[2]}));
  kids[2].SetSiblingIndex(-5);
  EXPECT_EQ(Order(), (std::vector<Transform*>{&kids[2], &kids[3], &kids[1], &kids[0]}));
  kids[2].SetSiblingIndex(99);
  EXPECT_EQ(Order(), (std::vector<Transform*>{&kids[3], &kids[1], &kids[0], &kids[2]}));
}

// Setting the present parent again succeeds without removing and appending, which would have sent
// kids[0] to index 3.
TEST_F(SiblingTest, SetParentToTheSameParentKeepsTheOrder) {
  EXPECT_TRUE(kids[0].SetParent(&parent));
  EXPECT_EQ(kids[0].GetSiblingIndex(), 0);
  EXPECT_EQ(parent.childCount(), 4);
}

TEST_F(ParentChainTest, AncestryQueries) {
  // A transform counts as its own child here, which is also why a transform cannot become its own
  // parent.
  EXPECT_TRUE(child.IsChildOf(&child));
  EXPECT_TRUE(child.IsChildOf(&parent));
  EXPECT_TRUE(child.IsChildOf(&grandparent));
  EXPECT_FALSE(parent.IsChildOf(&child));
  // The walk up ends at a null parent, and reaching that end must not count as a match for a null
  // argument.
  EXPECT_FALSE(child.IsChildOf(nullptr));
  EXPECT_EQ(child.root(), &grandparent);
  EXPECT_EQ(grandparent.root(), &grandparent);
}

// ---- Motion ----

struct TranslateCase {
  const char* name;
  Transform::Space space;
  glm::vec3 delta;
  // A difference between two world positions, so the parent's offset drops out of it.
  glm::vec3 expectedWorldMove;
};

class TranslateTest : public ::testing::TestWithParam<TranslateCase> {};

// The mover is yawed a quarter turn and scaled, under a turned, scaled parent: Self moves along
// its own axes by world units, World moves along world axes.
TEST_P(TranslateTest, MovesInTheRequestedSpace) {
  Transform parent(nullptr);
  Transform mover(nullptr);
  mover.SetParent(&parent);
  parent.SetLocalPosition({5, 0, 0});
  parent.SetLocalEulerAngles({0, 0, 90});
  parent.SetLocalScale({2, 3, 4});
  mover.SetLocalScale({3, 3, 3});
  // Set as a world angle after the parent has been turned, so the mover's forward is world +X
  // whatever the parent's roll.
  mover.SetEulerAngles({0, 90, 0});
  const glm::vec3 start = mover.position();
  // The move is in world units despite the scales. For a world step of (1, 0, 0), undoing the
  // parent's roll gives (0, -1, 0), and its Y scale of 3 makes the stored local step (0, -1/3, 0).
  mover.Translate(GetParam().delta, GetParam().space);
  EXPECT_TRUE(Near(mover.position() - start, GetParam().expectedWorldMove));
}

INSTANTIATE_TEST_SUITE_P(
    Transform, TranslateTest,
    ::testing::Values(
        TranslateCase{"SelfForwardIsWorldRight", Transform::Space::Self, {0, 0, 1}, {1, 0, 0}},
        TranslateCase{"SelfRightIsWorldBack", Transform::Space::Self, {2, 0, 0}, {0, 0, -2}},
        TranslateCase{"WorldForward", Transform::Space::World, {0, 0, 1}, {0, 0, 1}},
        TranslateCase{"WorldDiagonal", Transform::Space::World, {1, -2, 3}, {1, -2, 3}}),
    [](const auto& info) { return info.param.name; });

struct RotateCase {
  const char* name;
  // Picks which of the two Rotate overloads is called; both must give the same axes for the same
  // turn.
  bool asAxisAngle;
  Transform::Space space;
  glm::vec3 forward;
  glm::vec3 up;
};

class RotateTest : public ::testing::TestWithParam<RotateCase> {};

// Pitched straight down, a yaw about its own up swings forward sideways, while a yaw about world
// up only spins it about its forward.
TEST_P(RotateTest, YawOfADownwardLookingObject) {
  Transform t(nullptr);
  t.SetEulerAngles({90, 0, 0});
  if (GetParam().asAxisAngle) {
    t.Rotate(glm::vec3(0, 1, 0), 90.0f, GetParam().space);
  } else {
    t.Rotate(glm::vec3(0, 90, 0), GetParam().space);
  }
  EXPECT_TRUE(Near(t.forward(), GetParam().forward));
  EXPECT_TRUE(Near(t.up(), GetParam().up));
}

// Before the turn, forward is (0, -1, 0) and up is (0, 0, 1). Self applies the yaw ahead of the
// existing pitch and takes forward to (1, 0, 0). World applies it afterwards, leaving forward
// alone and taking up to (1, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Transform, RotateTest,
    ::testing::Values(
        RotateCase{"EulerSelf", false, Transform::Space::Self, {1, 0, 0}, {0, 0, 1}},
        RotateCase{"EulerWorld", false, Transform::Space::World, {0, -1, 0}, {1, 0, 0}},
        RotateCase{"AxisSelf", true, Transform::Space::Self, {1, 0, 0}, {0, 0, 1}},
        RotateCase{"AxisWorld", true, Transform::Space::World, {0, -1, 0}, {1, 0, 0}}),
    [](const auto& info) { return info.param.name; });

// The parent's roll points its own Y along world -X. Using that axis by mistake would tip forward
// up to (0, 1, 0) instead of round to (1, 0, 0).
TEST(TransformMotion, WorldRotateUnderATurnedParentUsesWorldAxes) {
  Transform parent(nullptr);
  Transform t(nullptr);
  t.SetParent(&parent);
  parent.SetLocalEulerAngles({0, 0, 90});
  t.Rotate(glm::vec3(0, 1, 0), 90.0f, Transform::Space::World);
  EXPECT_TRUE(Near(t.forward(), {1, 0, 0}));
}

// A zero axis cannot be normalised; dividing by its length would fill the rotation with NaN.
// RotateAround must also leave the position alone, even with its pivot away from the object.
TEST(TransformMotion, RotatingAboutAZeroAxisDoesNothing) {
  Transform t(nullptr);
  t.SetEulerAngles({10, 20, 30});
  const glm::quat before = t.localRotation();
  t.Rotate(glm::vec3(0, 0, 0), 45.0f);
  t.RotateAround({1, 1, 1}, {0, 0, 0}, 45.0f);
  EXPECT_TRUE(SameRotation(t.localRotation(), before));
  EXPECT_TRUE(Near(t.position(), {0, 0, 0}));
}

TEST(TransformMotion, RotateAroundSwingsPositionAndTurnsTheObject) {
  Transform t(nullptr);
  t.SetLocalPosition({1, 0, 0});
  t.RotateAround({0, 0, 0}, {0, 1, 0}, 90.0f);
  EXPECT_TRUE(Near(t.position(), {0, 0, -1}));
  EXPECT_TRUE(Near(t.forward(), {1, 0, 0}));

  // The offset from the pivot is (0, 0, 2); half a turn makes it (0, 0, -2), so the object lands
  // at z = -3 - 2 = -5.
  t.RotateAround({0, 0, -3}, {0, 2, 0}, 180.0f);  // the axis need not be unit length
  EXPECT_TRUE(Near(t.position(), {0, 0, -5}));
  EXPECT_TRUE(Near(t.forward(), {-1, 0, 0}));
}

TEST(TransformMotion, RotateAroundWorksInWorldSpaceUnderAParent) {
  Transform parent(nullptr);
  Transform t(nullptr);
  t.SetParent(&parent);
  parent.SetLocalPosition({0, 10, 0});
  parent.SetLocalEulerAngles({0, 45, 0});
  parent.SetLocalScale({2, 2, 2});
  t.SetPosition({4, 0, 0});
  // Position, pivot and axis are all in world space: the offset (2, 0, 0) turns to (0, 2, 0) and
  // is added back to the pivot, giving (2, 2, 0).
  t.RotateAround({2, 0, 0}, {0, 0, 1}, 90.0f);
  EXPECT_TRUE(Near(t.position(), {2, 2, 0}));
  EXPECT_TRUE(Near(t.up(), {-1, 0, 0}));
}

// ---- LookAt ----

struct LookAtCase {
  const char* name;
  glm::vec3 target;
  // Only a hint for the roll: the part of it along the view direction is dropped and the rest
  // normalised.
  glm::vec3 worldUp;
  glm::vec3 forward;
  glm::vec3 up;
};

class LookAtTest : public ::testing::TestWithParam<LookAtCase> {};

TEST_P(LookAtTest, FacesTheTargetWithUpTowardWorldUp) {
  Transform t(nullptr);
  t.SetLocalPosition({1, 1, 1});
  t.LookAt(GetParam().target, GetParam().worldUp);
  EXPECT_TRUE(Near(t.forward(), GetParam().forward));
  EXPECT_TRUE(Near(t.up(), GetParam().up));
}

// For UpAndAhead the direction (0, 1, 1) normalises to 0.7071 in Y and Z, and up is what remains
// of (0, 1, 0) square to it. For the last row (0, 5, 5) loses its Z part along forward, leaving
// (0, 5, 0), so up is (0, 1, 0).
INSTANTIATE_TEST_SUITE_P(
    Transform, LookAtTest,
    ::testing::Values(
        LookAtCase{"Right", {6, 1, 1}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        LookAtCase{"Back", {1, 1, -9}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
        LookAtCase{"UpAndAhead",
                   {1, 2, 2},
                   {0, 1, 0},
                   {0, 0.70710678f, 0.70710678f},
                   {0, 0.70710678f, -0.70710678f}},
        LookAtCase{"RolledByWorldUp", {1, 1, 4}, {1, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        LookAtCase{"WorldUpNeedNotBeUnitOrSquare", {1, 1, 4}, {0, 5, 5}, {0, 0, 1}, {0, 1, 0}}),
    [](const auto& info) { return info.param.name; });

// Looking along world up leaves the right axis undefined. The old forward, (1, 0, 0), then becomes
// up, as if the object had pitched down about its own right.
TEST(TransformLookAt, StraightDownTiltsLikeACamera) {
  Transform t(nullptr);
  t.SetEulerAngles({0, 90, 0});
  t.LookAt({0, -10, 0});
  EXPECT_TRUE(Near(t.forward(), {0, -1, 0}));
  EXPECT_TRUE(Near(t.up(), {1, 0, 0}));
}

// Here the old forward is vertical as well and cannot supply an up direction, so the present up
// has to be kept.
TEST(TransformLookAt, StraightDownWhenAlreadyLookingDownKeepsUp) {
  Transform t(nullptr);
  t.SetEulerAngles({90, 0, 0});
  const glm::vec3 up = t.up();
  t.LookAt({0, -10, 0});
  EXPECT_TRUE(Near(t.forward(), {0, -1, 0}));
  EXPECT_TRUE(Near(t.up(), up));
}

// The direction to the target has zero length and no heading, so the rotation must stay as it was.
TEST(TransformLookAt, TargetAtOwnPositionChangesNothing) {
  Transform t(nullptr);
  t.SetLocalPosition({3, 3, 3});
  t.SetEulerAngles({10, 20, 30});
  const glm::quat before = t.rotation();
  t.LookAt({3, 3, 3});
  EXPECT_TRUE(SameRotation(t.rotation(), before));
}

TEST_F(ParentChainTest, LookAtAimsInWorldSpace) {
  const glm::vec3 target(-20, 8, 3);
  child.LookAt(target);
  EXPECT_TRUE(Near(child.forward(), glm::normalize(target - child.position())));
  // A level right axis means no roll, but an upside-down object has one too; the check on up.y
  // rules that out.
  EXPECT_NEAR(glm::dot(child.right(), glm::vec3(0, 1, 0)), 0.0f, kTolerance);
  EXPECT_GT(child.up().y, 0.0f);
}

// ---- Lifetime ----

TEST(TransformLifetime, DestroyedParentLeavesRootsInPlace) {
  Transform grandparent(nullptr);
  Transform child(nullptr);
  auto parent = std::make_unique<Transform>(nullptr);
  parent->SetParent(&grandparent);
  child.SetParent(parent.get());
  parent->SetLocalPosition({1, 2, 3});
  parent->SetLocalEulerAngles({0, 90, 0});
  child.SetLocalPosition({0, 0, 1});
  const glm::vec3 world = child.position();

  // The orphan becomes a root and is not handed to the grandparent. Its world position, (1, 2, 3)
  // plus the yawed offset (1, 0, 0) = (2, 2, 3), has to be written into its local values.
  parent.reset();
  EXPECT_EQ(child.parent(), nullptr);
  EXPECT_EQ(grandparent.childCount(), 0);
  EXPECT_TRUE(Near(child.position(), world));
  // Nothing may still point at the destroyed transform.
  EXPECT_TRUE(child.SetParent(&grandparent));
  EXPECT_EQ(grandparent.GetChild(0), &child);
}

// Removing the middle child closes the gap without reordering, so the last one moves from index 2
// to 1.
TEST(TransformLifetime, DestroyedChildLeavesItsParent) {
  Transform parent(nullptr);
  Transform first(nullptr);
  auto middle = std::make_unique<Transform>(nullptr);
  Transform last(nullptr);
  first.SetParent(&parent);
  middle->SetParent(&parent);
  last.SetParent(&parent);
  middle.reset();
  EXPECT_EQ(parent.children(), (std::vector<Transform*>{&first, &last}));
  EXPECT_EQ(last.GetSiblingIndex(), 1);
}

}  // namespace
}  // namespace ts

namespace ts {
namespace {

// ---- Grouping levels passed over ----

// The walks pass over ancestors that are no step at all (a level's root, its traffic group); the
// answers must be what stepping through them gives, bit for bit, or every replay would drift.
// The reference steps through every level with the same arithmetic, whatever its values.
glm::vec3 StepUp(const Transform& t, glm::vec3 v) {
  // Takes a value from the level's own space to its parent's: scale, then turn, then offset.
  return t.localRotation() * (t.localScale() * v) + t.localPosition();
}
glm::vec3 StepDown(const Transform& t, glm::vec3 v) {
  // Undoes the same three steps backwards. It multiplies by the reciprocal because a direct
  // division can round differently in the last bit.
  return (glm::inverse(t.localRotation()) * (v - t.localPosition())) * (1.0f / t.localScale());
}

// Compares bytes because == would treat -0 and +0 as equal and a NaN as different from itself.
bool SameBits(glm::vec3 a, glm::vec3 b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
// Unlike SameRotation, this tells q from -q, as the stored bits must match.
bool SameBits(const glm::quat& a, const glm::quat& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class GroupingLevelsTest : public ::testing::Test {
 protected:
  // `levels` and `group` keep their default values and so are the levels that can be passed over;
  // only `body` and `wheel` hold a real step.
  void SetUp() override {
    group.SetParent(&levels, false);
    body.SetParent(&group, false);
    body.SetLocalPosition({812.25f, 0.0f, -1033.5f});
    body.SetLocalRotation(glm::normalize(glm::quat(0.3f, 0.0f, -0.9f, 0.0f)));
    wheel.SetParent(&body, false);
    wheel.SetLocalPosition({-0.75f, 0.4f, 1.6f});
    wheel.SetLocalEulerAngles({33, 0, 0});
  }

  // Ordered from the leaf to the root, so a larger index is nearer the root. Only addresses are
  // taken here, so it does not matter that the members are declared further down.
  const Transform* chain[4] = {&wheel, &body, &group, &levels};

  // Every walk from every level against the reference, for points and turns of every awkward
  // kind: zeros of both signs, infinities, the smallest and largest floats.
  void ExpectTheSameBitsAsSteppingThrough() {
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    // Even an identity step can change bits: -0 + 0 gives +0, and infinity times the zeros of a
    // rotation gives NaN. These points therefore show whether a level was passed over when its
    // arithmetic mattered.
    const glm::vec3 points[] = {glm::vec3(0.0f),
                                glm::vec3(-0.0f, 0.0f, -0.0f),
                                glm::vec3(1, -2, 3),
                                glm::vec3(tiny, -tiny, 1e30f),
                                glm::vec3(inf, 0, 1),
                                glm::vec3(-0.0f, 5, -inf),
                                glm::vec3(123.456f, -0.0f, 7e-3f)};
    for (int from = 0; from < 4; ++from) {
      const Transform& t = *chain[from];
      for (const glm::vec3& p : points) {
        glm::vec3 up = p, down = p;
        // Outward runs from the starting level to the root; inward, below, must start at the root
        // and end at that level.
        for (int i = from; i < 4; ++i) up = StepUp(*chain[i], up);
        for (int i = 3; i >= from; --i) down = StepDown(*chain[i], down);
        EXPECT_TRUE(SameBits(t.TransformPoint(p), up)) << from << ": " << p.x << " " << p.y;
        EXPECT_TRUE(SameBits(t.InverseTransformPoint(p), down))
            << from << ": " << p.x << " " << p.y;
      }
      glm::quat turn = t.localRotation();
      // Each ancestor multiplies from the left onto what has been gathered so far. Float products
      // grouped another way can differ in the last bit.
      for (int i = from + 1; i < 4; ++i) turn = chain[i]->localRotation() * turn;
      EXPECT_TRUE(SameBits(t.rotation(), turn)) << from;
      EXPECT_TRUE(SameBits(t.forward(), turn * glm::vec3(0, 0, 1))) << from;
      // Starts from the offset itself: stepping a zero point through the first level would turn a
      // -0 offset into +0.
      glm::vec3 at = t.localPosition();
      for (int i = from + 1; i < 4; ++i) at = StepUp(*chain[i], at);
      EXPECT_TRUE(SameBits(t.position(), at)) << from;
      glm::mat4 toWorld(1.0f);
      for (int i = from; i < 4; ++i) {
        glm::mat4 step = glm::mat4_cast(chain[i]->localRotation());
        // Scaling the columns of the rotation applies the scale before the turn, and column 3 then
        // adds the offset, as StepUp does for a point.
        for (int axis = 0; axis < 3; ++axis) step[axis] *= chain[i]->localScale()[axis];
        step[3] = glm::vec4(chain[i]->localPosition(), 1.0f);
        toWorld = step * toWorld;
      }
      const glm::mat4 walked = t.localToWorldMatrix();
      EXPECT_EQ(std::memcmp(&walked, &toWorld, sizeof walked), 0) << from;
    }
  }

  Transform levels{nullptr};
  Transform group{nullptr};
  Transform body{nullptr};
  Transform wheel{nullptr};
};

TEST_F(GroupingLevelsTest, AnswersAsIfEveryLevelWereSteppedThrough) {
  ExpectTheSameBitsAsSteppingThrough();
  // A turn with a -0 in it, which a grouping level's arithmetic would make +0.
  wheel.SetLocalRotation(glm::quat(1.0f, -0.0f, 0.0f, -0.0f));
  body.SetLocalRotation(glm::quat(1.0f, 0.0f, -0.0f, 0.0f));
  ExpectTheSameBitsAsSteppingThrough();
  // The world setters under grouping levels: what they leave is what undoing every level gives.
  const glm::quat turns[] = {glm::normalize(glm::quat(0.6f, -0.2f, 0.7f, 0.1f)),
                             glm::quat(1.0f, -0.0f, 0.0f, 0.0f),
                             glm::quat(-0.0f, 0.0f, 1.0f, 0.0f)};
  for (const glm::quat& world : turns) {
    // The stored rotation is the world one with everything above `body` undone, then normalised;
    // doing these in another order could change the last bits.
    const glm::quat expected = glm::normalize(glm::inverse(group.rotation()) * world);
    body.SetRotation(world);
    EXPECT_TRUE(SameBits(body.localRotation(), expected));
  }
  ExpectTheSameBitsAsSteppingThrough();
}

TEST_F(GroupingLevelsTest, AGroupThatMovesIsSteppedThroughAndPassedOverOnceBack) {
  // -0 compares equal to 0 but adds differently: -0 + -0 stays -0, while -0 + 0 becomes +0. The
  // last entry puts the group back at the origin, so a remembered answer must be refreshed both
  // ways.
  for (const glm::vec3& at : {glm::vec3(5, 0, 0), glm::vec3(-0.0f, 0, 0), glm::vec3(0.0f)}) {
    group.SetLocalPosition(at);
    ExpectTheSameBitsAsSteppingThrough();
  }
  group.SetLocalScale({1, 2, 1});
  ExpectTheSameBitsAsSteppingThrough();
  // Puts the group back to identity first, so that the turn of the topmost level is tested alone.
  group.SetLocalScale({1, 1, 1});
  levels.SetLocalEulerAngles({0, 90, 0});
  ExpectTheSameBitsAsSteppingThrough();
}

// Whether the value passes a grouping level is asked once over a run of them, and again after any
// level that is stepped through: here the wheel groups too, and the body's step between it and the
// group can make a value that does not pass (an infinity from its scale, a -0 from its offset),
// which the group must then step through.
TEST_F(GroupingLevelsTest, AGroupingLevelAfterASteppedOneIsAskedAgain) {
  wheel.SetLocalPosition(glm::vec3(0.0f));
  wheel.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  body.SetLocalPosition(glm::vec3(-0.0f));
  // The point with z = 1e30 becomes 1e40 here, beyond the largest float, so a value that was
  // finite at the wheel reaches the group as infinity.
  body.SetLocalScale({1.0f, 1.0f, 1e10f});
  ExpectTheSameBitsAsSteppingThrough();
  body.SetLocalScale({1.0f, 1.0f, 1.0f});
  // With the overflow gone, the -0 offset is what remains to test, first under a half turn about Y
  // and then with no turn. The quaternion constructor takes w first.
  for (const glm::quat& turn :
       {glm::quat(0.0f, 0.0f, 1.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)}) {
    body.SetLocalRotation(turn);
    ExpectTheSameBitsAsSteppingThrough();
  }
}

}  // namespace
}  // namespace ts
