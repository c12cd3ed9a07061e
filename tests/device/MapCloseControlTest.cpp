// The map's close control, where the player needs it: on every screen shape the game runs on, it
// lies whole on the screen and clear of the standard banner, which takes every tap on it.
#include <gtest/gtest.h>

#include <memory>

#include "app/Components.h"
#include "device/AdvertPainter.h"
#include "gameplay/MapManager.h"
#include "platform/ads/BannerView.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "state/StoredKeys.h"
#include "support/EngineFixture.h"

namespace ts {
namespace {

using MapCloseControlTest = EngineFixture;

TEST_F(MapCloseControlTest, TheCloseControlLiesClearOfTheBannerAtEveryScreenShape) {
  RegisterAllComponents();
  // The mode is stored before the engine starts and the gameplay scene loads, so whatever reads it
  // on the way up finds city mode.
  Prefs::Use(nullptr);
  Prefs::SetInt(keys::ModeNo, keys::kModeCity);
  StartEngine(TRACKSIDE_SOURCE_DIR "/data");
  ASSERT_TRUE(engine_->scenes().LoadNow("gameplay"));
  Frames(1);
  GameObject* view = GameObject::Find("MapView");
  ASSERT_NE(view, nullptr);
  auto* map = view->GetComponent<MapManager>();
  map->zoom();
  // A control left inactive by zoom() would make the rectangles below meaningless, so the test
  // stops here.
  ASSERT_TRUE(map->CancelBtn->activeInHierarchy());
  const struct {
    const char* shape;
    glm::ivec2 pixels;
  } screens[] = {{"16:9", {1280, 720}},
                 {"19.5:9, a phone", {2340, 1080}},
                 {"4:3, a tablet", {1024, 768}},
                 {"16:9, small", {854, 480}}};
  // One loaded scene serves every shape. Only the canvas size changes, so the control's rectangle
  // has to be read again after each SetScreenSize.
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.shape);
    Canvas::SetScreenSize(glm::vec2(screen.pixels));
    const RectTransform::Rect close = map->CancelBtn->GetComponent<RectTransform>()->ScreenRect();
    const AdvertPainter::Box banner =
        AdvertPainter::BannerArea(AdSize::Banner(), BannerPosition::TopRight, screen.pixels);
    // Two boxes overlap only if their spans cross on both axes. The comparisons are strict, so a
    // control whose top is exactly the banner's bottom edge counts as clear.
    const bool overlaps = close.min.x < banner.max.x && close.max.x > banner.min.x &&
                          close.min.y < banner.max.y && close.max.y > banner.min.y;
    EXPECT_FALSE(overlaps) << "close control from y " << close.min.y << ", banner down to y "
                           << banner.max.y;
    EXPECT_GE(close.min.x, 0);
    EXPECT_GE(close.min.y, 0);
    EXPECT_LE(close.max.x, screen.pixels.x);
    EXPECT_LE(close.max.y, screen.pixels.y);
  }
  // The size is set through a static call, not through engine_, so the last shape, 854 by 480,
  // could otherwise carry over into later tests.
  Canvas::SetScreenSize({1280, 720});
  engine_.reset();
  Prefs::Use(nullptr);
}

}  // namespace
}  // namespace ts
