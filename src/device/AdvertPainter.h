// Draws what the ad network has on screen, over everything else: a full-screen advert as a card
// marked as an advert with its close control (a rewarded video also with its countdown to the
// reward), and the banners at their positions and sizes. It also owns their touch targets: while
// a card is up it takes every pointer (only its close control does anything), and a tap on a
// banner opens nothing and reaches nothing under it.
#pragma once

#include <glm/glm.hpp>

#include "platform/ads/BannerView.h"

namespace ts {

class UiPainter;
class UiRenderer;

class AdvertPainter {
 public:
  struct Box {
    glm::vec2 min{0};
    glm::vec2 max{0};
    bool Contains(glm::vec2 at) const {
      return at.x >= min.x && at.y >= min.y && at.x <= max.x && at.y <= max.y;
    }
  };

  AdvertPainter(UiRenderer& ui, UiPainter& painter) : ui_(ui), painter_(painter) {}

  // Between nothing else: it begins and ends its own layer.
  void Draw(glm::ivec2 pixels);

  // A pointer at `at` (window pixels), down or up: true when an advert took it. Lifting it over
  // the card's close control closes the advert, as the player's tap would.
  static bool TakePointer(glm::vec2 at, glm::ivec2 pixels, bool down);
  // A full-screen card is up: nothing under it is to be pressed.
  static bool CardShowing();
  // Esc closes the card on show; true when there was one.
  static bool TakeEscape();

  // Where things go, in window pixels, for drawing and for the tests: the banners and the card's
  // controls and words inside the screen's safe area (Canvas::SafeArea), the card's backdrop
  // over the whole screen.
  static Box CloseControl(glm::ivec2 pixels);
  // Where a banner of that size and place covers the screen (a tap there reaches nothing under it).
  static Box BannerArea(AdSize size, BannerPosition position, glm::ivec2 pixels);
  static Box Countdown(glm::ivec2 pixels);
  // Where the card's title goes, `extent` in size: centred across the screen, above the middle.
  static Box CardTitle(glm::ivec2 pixels, glm::vec2 extent);
  static int CardTitlePixelSize(glm::ivec2 pixels);
  // Where the word that marks the card as an advert goes, `extent` in size: at the band's left.
  static Box CardCaption(glm::ivec2 pixels, glm::vec2 extent);
  static int CardCaptionPixelSize(glm::ivec2 pixels);
  static const char* CardTitleText(int kind);
  static constexpr const char* kCardCaption = "Advertisement";

 private:
  void DrawCard(glm::ivec2 pixels);
  void DrawCountdown(glm::ivec2 pixels, float scale);
  void DrawBanners(glm::ivec2 pixels);

  UiRenderer& ui_;
  UiPainter& painter_;
};

}  // namespace ts
