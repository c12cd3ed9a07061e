// The layout check: what the player would see wrong on a screen, found with no eyes. It lays out
// what the loaded scenes show exactly as the window draws it (the same rects, the same label sizes
// and font, the banners where the advert layer puts them, the keys' help when asked) and reports:
// a text wider or taller than its box at its font size, or off the screen; a control smaller than
// 48 points either way (a slider's thumb too); a control or a text that another visible element
// covers in part, or that a banner covers; one text printed over another with nothing opaque
// between; a text that sits half on a picture that is not its own. A control or text under an
// opaque layer is hidden, and what is hidden is not judged.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/ui/RectTransform.h"

namespace ts {

class Engine;
class GameObject;
class TextMeasure;

class LayoutCheck {
 public:
  struct Screen {
    std::string name;  // its aspect ratio, as a report names it
    glm::vec2 points;
    // The safe area's insets in points (left, top, right, bottom): a phone's notch and rounded
    // corners, where no control or text may go.
    glm::vec4 insets{0};
  };
  // A wide screen (16:9), a phone (19.5:9) and a tablet (4:3), each as tall as the window's 720
  // points, at one pixel a point, so the banners have the size the advert layer gives them.
  static const std::vector<Screen>& Screens();
  static constexpr float kSmallestControl = 48;  // points, either way

  explicit LayoutCheck(TextMeasure& measure) : measure_(measure) {}

  // The faults of what `engine` shows on every one of Screens(), with the keys' help over it when
  // `help`, one line each: "at 4:3 (960x720): ELEMENT (panel PANEL): what is wrong". The screen's
  // size is put back afterwards.
  std::vector<std::string> Check(Engine& engine, bool help);
  // The same on the given screens (with a phone's safe-area insets, say).
  std::vector<std::string> Check(Engine& engine, bool help, const std::vector<Screen>& screens);
  // The same on one screen, whose size the canvases then have.
  std::vector<std::string> CheckScreen(Engine& engine, const Screen& screen, bool help);

 private:
  using Rect = RectTransform::Rect;
  enum class Kind { Picture, Text, Banner };
  struct Element {
    std::string name;   // the object's path, or what the window draws it for
    std::string panel;  // the canvas's child it belongs to
    Kind kind = Kind::Picture;
    Rect box;   // its rect on screen
    Rect area;  // what it covers: a text's ink, otherwise its box
    float alpha = 1;
    bool control = false;    // the player presses it
    bool takesTaps = false;  // a press there goes to it (a control, or a panel's backdrop)
    bool wholeScreen = false;
    const GameObject* object = nullptr;
    std::string text;
    int pixelSize = 0;
    glm::vec2 extent{0};
    Rect thumb;  // sliders
    bool slider = false;
    bool centred = true;  // a text drawn in the middle of its box (labels, captions)
  };

  void Collect(Engine& engine, glm::vec2 screen, bool help);
  void CollectWidgets(const GameObject& object, const GameObject& canvasObject, float scale);
  void AddText(Element element, glm::vec2 extent);
  void CollectToasts(glm::vec2 screen);
  void CollectBanners(glm::vec2 screen);
  void CollectHelp(glm::vec2 screen);
  void CollectCard(glm::vec2 screen);

  bool Hidden(size_t i) const;
  bool Within(size_t inner, size_t outer) const;  // `inner`'s object is `outer`'s or below it
  void Judge(const Screen& screen, std::vector<std::string>& faults) const;
  void JudgeSizes(const Element& e, const Screen& screen, std::vector<std::string>& out) const;
  void JudgeCovers(size_t i, std::vector<std::string>& out) const;
  void JudgeTextBed(size_t i, std::vector<std::string>& out) const;
  void JudgeBanners(size_t i, std::vector<std::string>& out) const;
  bool LayerBetween(size_t under, size_t over) const;

  TextMeasure& measure_;
  std::vector<Element> elements_;
};

}  // namespace ts
