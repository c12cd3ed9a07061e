/*
 * Draws the visible banners and, while an advert is showing, a card that fills the screen, and
 * decides which pointers and escapes the adverts take from the game. What shows is read from
 * AdNetwork on each call and nothing is kept between calls, so drawing and input follow its
 * current state. Boxes come from the screen size and the safe area, and the same functions place a
 * banner or the close control for drawing and for hit testing. Changing such a box therefore moves
 * what is seen and what is touched together.
 */
#include "device/AdvertPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "device/ReferenceHeight.h"
#include "device/UiPainter.h"
#include "device/UiRenderer.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/BannerView.h"
#include "platform/ui/Canvas.h"

namespace ts {

namespace {

const glm::vec4 kCardBack{0.07f, 0.09f, 0.16f, 1};
const glm::vec4 kAdMark{0.98f, 0.74f, 0.12f, 1};  // the amber band that says "advert"
const glm::vec4 kCloseBack{0.12f, 0.12f, 0.14f, 1};
const glm::vec4 kText{0.96f, 0.96f, 0.96f, 1};
const glm::vec4 kTrack{0.28f, 0.3f, 0.36f, 1};
const glm::vec4 kReward{0.2f, 0.82f, 0.36f, 1};
const glm::vec4 kBannerBack{0.9f, 0.9f, 0.86f, 1};
// Both sizes are multiplied by ScaleOf before use. The close control must stay smaller than the
// band, as half the difference is its margin: (64 - 48) / 2 = 8.
constexpr float kBandHeight = 64;
constexpr float kCloseSize = 48;

// The scale depends on the height alone, so widening the window leaves text and controls the same
// size.
float ScaleOf(glm::ivec2 pixels) {
  return PointScale(static_cast<float>(pixels.y));
}

const char* TitleOf(AdKind kind) {
  switch (kind) {
    case AdKind::Rewarded:
      return "Rewarded video";
    case AdKind::AppOpen:
      return "Welcome back advert";
    default:
      // Any other kind gets the interstitial's title, so a new kind needs a case of its own to be
      // named correctly.
      return "Interstitial advert";
  }
}

// The part of the screen clear of a notch and rounded corners (Canvas::SafeArea), where the
// banners and the card's controls and words go; the card's backdrop still fills the screen.
AdvertPainter::Box SafeBox(glm::ivec2 pixels) {
  // The insets are taken as pixels and are not scaled.
  const Canvas::SafeArea safe = Canvas::safeArea();
  const glm::vec2 min{safe.left, safe.top};
  const glm::vec2 max = glm::vec2(pixels) - glm::vec2(safe.right, safe.bottom);
  // Insets meant for another screen size leave the whole screen.
  if (max.x <= min.x || max.y <= min.y) return {glm::vec2(0), glm::vec2(pixels)};
  return {min, max};
}

double LengthOf(AdKind kind) {
  if (kind == AdKind::Rewarded) return AdNetwork::kRewardedLength;
  return kind == AdKind::AppOpen ? AdNetwork::kAppOpenLength : AdNetwork::kInterstitialLength;
}

}  // namespace

// The standard banner at the top right, the medium rectangle at the bottom left, the full-width
// kinds along their edge.
AdvertPainter::Box AdvertPainter::BannerArea(AdSize size, BannerPosition position,
                                             glm::ivec2 pixels) {
  const float scale = ScaleOf(pixels);
  const Box safe = SafeBox(pixels);
  const glm::vec2 room = safe.max - safe.min;
  // kFullWidth is a marker and not a measure, so it must be caught before the width is scaled.
  const glm::vec2 extent{size.width == AdSize::kFullWidth ? room.x : size.width * scale,
                         size.height * scale};
  // An offset from the safe area's corner, not from the screen's; the corner is added on return.
  // In a room 1000 wide, a banner 320 wide at the top right starts at 680.
  glm::vec2 at{0, 0};
  switch (position) {
    case BannerPosition::TopRight:
      at = {room.x - extent.x, 0};
      break;
    case BannerPosition::BottomLeft:
      at = {0, room.y - extent.y};
      break;
    case BannerPosition::BottomRight:
      at = room - extent;
      break;
    case BannerPosition::Bottom:
      at = {(room.x - extent.x) / 2, room.y - extent.y};
      break;
    case BannerPosition::Center:
      at = (room - extent) / 2.0f;
      break;
    case BannerPosition::Top:
      at = {(room.x - extent.x) / 2, 0};
      break;
    case BannerPosition::TopLeft:
    // Both keep the zero offset set above.
    case BannerPosition::TopLeftRectangle:
      break;
  }
  return {safe.min + at, safe.min + at + extent};
}

AdvertPainter::Box AdvertPainter::CloseControl(glm::ivec2 pixels) {
  const float scale = ScaleOf(pixels);
  const float inset = (kBandHeight - kCloseSize) / 2 * scale;
  const Box safe = SafeBox(pixels);
  // At scale 1 on a screen 1280 wide without insets, the control spans 1224 to 1272 across and 8
  // to 56 down.
  const glm::vec2 max{safe.max.x - inset, safe.min.y + inset + kCloseSize * scale};
  return {max - glm::vec2(kCloseSize * scale), max};
}

AdvertPainter::Box AdvertPainter::CardTitle(glm::ivec2 pixels, glm::vec2 extent) {
  const Box safe = SafeBox(pixels);
  // Centred across the safe area, but set at 40% of the whole screen's height, so a top inset does
  // not push it down.
  const glm::vec2 at{(safe.min.x + safe.max.x - extent.x) / 2, pixels.y * 0.4f};
  return {at, at + extent};
}

AdvertPainter::Box AdvertPainter::CardCaption(glm::ivec2 pixels, glm::vec2 extent) {
  const glm::vec2 at = SafeBox(pixels).min + glm::vec2(20, 16) * ScaleOf(pixels);
  return {at, at + extent};
}

int AdvertPainter::CardTitlePixelSize(glm::ivec2 pixels) {
  return static_cast<int>(44 * ScaleOf(pixels));
}

int AdvertPainter::CardCaptionPixelSize(glm::ivec2 pixels) {
  return static_cast<int>(28 * ScaleOf(pixels));
}

const char* AdvertPainter::CardTitleText(int kind) {
  return TitleOf(static_cast<AdKind>(kind));
}

AdvertPainter::Box AdvertPainter::Countdown(glm::ivec2 pixels) {
  const Box safe = SafeBox(pixels);
  const glm::vec2 room = safe.max - safe.min;
  const float scale = ScaleOf(pixels);
  // The bar is 30 units high and spans the middle 70% of the safe width.
  return {{safe.min.x + room.x * 0.15f, safe.max.y - 110 * scale},
          {safe.min.x + room.x * 0.85f, safe.max.y - 80 * scale}};
}

void AdvertPainter::Draw(glm::ivec2 pixels) {
  ui_.Begin(pixels);
  // Banners go first so that the opaque card covers them.
  DrawBanners(pixels);
  if (AdNetwork::ShowingAny()) DrawCard(pixels);
  ui_.End();
}

void AdvertPainter::DrawBanners(glm::ivec2 pixels) {
  const float scale = ScaleOf(pixels);
  for (const BannerView* banner : AdNetwork::Banners()) {
    if (!banner->visible()) continue;
    const Box box = BannerArea(banner->size(), banner->position(), pixels);
    ui_.Rect(box.min, box.max, kBannerBack);
    ui_.Rect(box.min, box.min + glm::vec2(34, 22) * scale, kAdMark);
    painter_.Caption("Ad", box.min + glm::vec2(8, 2) * scale, static_cast<int>(16 * scale), kText);
    painter_.Caption(banner->size().isMediumRectangle() ? "Advert" : "Banner advert",
                     box.min + glm::vec2(44, 2) * scale, static_cast<int>(16 * scale), kText);
  }
}

void AdvertPainter::DrawCard(glm::ivec2 pixels) {
  const float scale = ScaleOf(pixels);
  const glm::vec2 screen(pixels);
  ui_.Rect({0, 0}, screen, kCardBack);
  // The band starts at the screen's top edge but ends 64 units below the safe top, so the caption
  // and close control still lie on it under a notch. With a top inset of 50 at scale 1 it ends at
  // 114, and the control spans 58 to 106.
  const float band = SafeBox(pixels).min.y + kBandHeight * scale;
  ui_.Rect({0, 0}, {screen.x, band}, kAdMark);
  const int captionSize = CardCaptionPixelSize(pixels);
  const Box caption = CardCaption(pixels, painter_.TextSize(kCardCaption, captionSize));
  painter_.Caption(kCardCaption, caption.min, captionSize, kText);
  const Box close = CloseControl(pixels);
  ui_.Rect(close.min, close.max, kCloseBack);
  painter_.Caption("X", close.min + glm::vec2(16, 8) * scale, static_cast<int>(28 * scale), kText);
  const AdKind kind = AdNetwork::showingKind();
  const int size = CardTitlePixelSize(pixels);
  // The text is measured at the size it is drawn with, or it would sit off centre.
  const Box title = CardTitle(pixels, painter_.TextSize(TitleOf(kind), size));
  painter_.Caption(TitleOf(kind), title.min, size, kText);
  if (kind == AdKind::Rewarded) DrawCountdown(pixels, scale);
}

void AdvertPainter::DrawCountdown(glm::ivec2 pixels, float scale) {
  const double remaining = AdNetwork::showingRemaining();
  const double length = LengthOf(AdKind::Rewarded);
  // A quarter of the length remaining fills three quarters of the bar. The clamp keeps the fill
  // inside the track if the remaining time is negative or exceeds the length.
  const float watched = static_cast<float>(std::clamp(1 - remaining / length, 0.0, 1.0));
  const Box bar = Countdown(pixels);
  ui_.Rect(bar.min, bar.max, kTrack);
  ui_.Rect(bar.min, {bar.min.x + (bar.max.x - bar.min.x) * watched, bar.max.y}, kReward);
  // Rounded up, so 4.2 seconds left reads as 5 and 0 appears only once no time remains.
  const int seconds = static_cast<int>(std::ceil(remaining));
  painter_.Caption("Reward in " + std::to_string(seconds) + " s",
                   {bar.min.x, bar.min.y - 44 * scale}, static_cast<int>(26 * scale), kText);
}

bool AdvertPainter::TakePointer(glm::vec2 at, glm::ivec2 pixels, bool down) {
  if (AdNetwork::ShowingAny()) {
    // Closing happens on release, wherever the press began. The card takes every other pointer
    // too, so nothing beneath it reacts.
    if (!down && CloseControl(pixels).Contains(at)) AdNetwork::CloseShowing();
    return true;
  }
  for (const BannerView* banner : AdNetwork::Banners()) {
    // A visible banner takes presses and releases alike, while a hidden one lets them through.
    if (banner->visible() && BannerArea(banner->size(), banner->position(), pixels).Contains(at))
      return true;
  }
  return false;
}

bool AdvertPainter::CardShowing() {
  return AdNetwork::ShowingAny();
}

bool AdvertPainter::TakeEscape() {
  // Without a card the escape is left to the caller.
  if (!AdNetwork::ShowingAny()) return false;
  AdNetwork::CloseShowing();
  return true;
}

}  // namespace ts
