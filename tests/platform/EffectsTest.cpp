#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/EngineComponents.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorOffset.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Precipitation.h"
#include "platform/render/Shape.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

class EffectsTest : public EngineFixture {
 protected:
  EffectsTest() : EngineFixture(0.1f) {}

  void SetUp() override {
    RegisterEngineComponents();
    StartEngine();
  }
  Scene* scene() { return engine_->scenes().persistentScene(); }
};

TEST_F(EffectsTest, ADoorLeafGlidesOpenWhileItsParameterIsSetAndBackWhenCleared) {
  GameObject* doors = scene()->CreateObject("Doors");
  auto* animator = doors->AddComponent<Animator>();
  GameObject* leaf = scene()->CreateObject("Leaf", doors);
  leaf->transform()->SetLocalPosition({1.5f, 0, 0});
  leaf->SetActive(false);
  auto* slide = leaf->AddComponent<AnimatorOffset>();
  slide->offset = {0, 0, 1.2f};
  slide->seconds = 0.5f;
  leaf->SetActive(true);
  Frames(2);
  EXPECT_EQ(leaf->transform()->localPosition(), glm::vec3(1.5f, 0, 0));
  animator->SetBool("dooropen", true);
  Frames(3);
  EXPECT_NEAR(leaf->transform()->localPosition().z, 0.72f, 1e-4)
      << "three tenths of a half-second glide";
  Frames(5);
  EXPECT_NEAR(leaf->transform()->localPosition().z, 1.2f, 1e-5);
  animator->SetBool("dooropen", false);
  Frames(10);
  EXPECT_NEAR(leaf->transform()->localPosition().z, 0, 1e-5);
  EXPECT_FLOAT_EQ(leaf->transform()->localPosition().x, 1.5f);
}

TEST_F(EffectsTest, RainFallsAroundTheCameraAndStaysWithItWhereverItGoes) {
  GameObject* eye = scene()->CreateObject("Eye");
  eye->AddComponent<Camera>();
  GameObject* rain = scene()->CreateObject("Rain");
  auto* weather = rain->AddComponent<Precipitation>();
  weather->count = 50;
  weather->area = {20, 10, 20};
  Frames(1);
  ASSERT_EQ(rain->childCount(), 50);
  const float before = rain->child(0)->transform()->position().y;
  Frames(1);
  const float fell = before - rain->child(0)->transform()->position().y;
  EXPECT_TRUE(std::abs(fell - 1.4f) < 1e-3 || fell < 0)
      << "14 m/s for 0.1 s, or wrapped to the top";
  eye->transform()->SetPosition({500, 30, -200});
  Frames(20);
  for (int i = 0; i < rain->childCount(); ++i) {
    const glm::vec3 d = rain->child(i)->transform()->position() - eye->transform()->position();
    EXPECT_LE(std::abs(d.x), 10.001f);
    EXPECT_LE(std::abs(d.y), 5.001f);
    EXPECT_LE(std::abs(d.z), 10.001f);
  }
}

// The drops live in their emitter's space, so an emitter that is turned, scaled or carried along
// must still fill a world-aligned box around the camera and let its drops fall straight down.
TEST_F(EffectsTest, RainStaysInItsWorldBoxAndFallsStraightDownUnderAnyEmitterPlace) {
  struct Case {
    const char* name;
    glm::vec3 holderAt;
    glm::vec3 holderTurn;
    glm::vec3 holderScale;
    glm::vec3 holderStep;  // how far the holder moves each frame
  };
  const Case cases[] = {
      {"at the origin", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}},
      {"turned and scaled", {30, -4, 12}, {20, 90, 35}, {2, 0.5f, 3}, {0, 0, 0}},
      {"carried along", {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {2, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // a fresh engine per case
    GameObject* eye = scene()->CreateObject("Eye");
    eye->AddComponent<Camera>();
    eye->transform()->SetPosition({100, 20, 50});
    GameObject* holder = scene()->CreateObject("Holder");
    holder->transform()->SetPosition(c.holderAt);
    holder->transform()->SetEulerAngles(c.holderTurn);
    holder->transform()->SetLocalScale(c.holderScale);
    GameObject* rain = scene()->CreateObject("Rain", holder);
    auto* weather = rain->AddComponent<Precipitation>();
    weather->count = 40;
    weather->area = {20, 10, 20};
    weather->fallSpeed = 10;
    Frames(3);
    ASSERT_EQ(rain->childCount(), 40);
    std::vector<glm::vec3> before;
    for (int i = 0; i < rain->childCount(); ++i)
      before.push_back(rain->child(i)->transform()->position());
    holder->transform()->Translate(c.holderStep, Transform::Space::World);
    Frames(1);
    int fellWithTheHolder = 0;
    for (int i = 0; i < rain->childCount(); ++i) {
      const glm::vec3 at = rain->child(i)->transform()->position();
      const glm::vec3 d = at - eye->transform()->position();
      EXPECT_LE(std::abs(d.x), 10.001f) << "drop " << i;
      EXPECT_LE(std::abs(d.y), 5.001f) << "drop " << i;
      EXPECT_LE(std::abs(d.z), 10.001f) << "drop " << i;
      const glm::vec3 moved = at - before[i] - c.holderStep;
      if (std::abs(moved.y + 1) < 1e-3f && std::abs(moved.x) < 1e-3f && std::abs(moved.z) < 1e-3f)
        ++fellWithTheHolder;
    }
    // A drop is carried with its holder and then falls one metre, unless it wrapped: a fall
    // wraps a tenth of them, the holder's step only those near an edge.
    EXPECT_GE(fellWithTheHolder, 20);
  }
}

int DrawnDrops(GameObject* rain) {
  int drawn = 0;
  for (int i = 0; i < rain->childCount(); ++i) {
    if (rain->child(i)->GetComponent<Shape>()->enabled()) ++drawn;
  }
  return drawn;
}

// Under a roof no rain is seen; only fixed scenery is a roof: not a trigger, not something that
// moves on a body, not the camera's own vehicle, and not so high above that rain gets under it.
TEST_F(EffectsTest, RainIsNotDrawnUnderFixedSceneryAndShowsAgainOutOfIt) {
  struct Case {
    const char* name;
    float roofHeight;  // above the camera
    bool trigger;
    bool onABody;
    bool camerasOwn;  // the roof is part of the camera's hierarchy, as a cab's car is
    bool hidden;
  };
  const Case cases[] = {
      {"a tunnel's roof", 4, false, false, false, true},
      {"a roof higher than the check reaches", 40, false, false, false, false},
      {"a trigger volume", 4, true, false, false, false},
      {"a passing vehicle", 4, false, true, false, false},
      {"the camera's own car", 4, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* holder = scene()->CreateObject(c.name);
    GameObject* eye = scene()->CreateObject("Eye", holder);
    eye->AddComponent<Camera>();
    eye->transform()->SetPosition({0, 2, 0});
    GameObject* roof = scene()->CreateObject("Roof", c.camerasOwn ? holder : nullptr);
    roof->transform()->SetPosition({0, 2 + c.roofHeight, 0});
    auto* box = roof->AddComponent<BoxCollider>();
    box->SetSize({10, 1, 10});
    box->isTrigger = c.trigger;
    if (c.onABody) roof->AddComponent<Rigidbody>();
    GameObject* rain = scene()->CreateObject("Rain");
    auto* weather = rain->AddComponent<Precipitation>();
    weather->count = 20;
    Frames(2);
    EXPECT_EQ(weather->sheltered, c.hidden);
    EXPECT_EQ(DrawnDrops(rain), c.hidden ? 0 : 20);
    // Out from under it, every drop shows again.
    eye->transform()->SetPosition({30, 2, 0});
    Frames(1);
    EXPECT_FALSE(weather->sheltered);
    EXPECT_EQ(DrawnDrops(rain), 20);
    GameObject::Destroy(rain);
    GameObject::Destroy(roof);
    GameObject::Destroy(holder);
    Frames(1);
  }
}

}  // namespace
}  // namespace ts
