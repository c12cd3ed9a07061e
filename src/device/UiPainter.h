// Draws the user interface of the loaded scenes over the 3D world: every canvas with its images,
// sliders, buttons and labels, canvases of a higher sorting order over lower ones and later
// widgets over earlier ones (the order pointers are routed in); then the toasts (bottom centre)
// and, when asked, the help overlay of the keyboard. It only reads the scene.
//
// A held button and the keyboard's focus must read on any background: a held button turns
// darker when it is light and lighter when it is dark, and the focus ring is a bright band
// edged in black on both sides.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "device/KeyboardControls.h"
#include "platform/ui/RectTransform.h"

namespace ts {

class Button;
class Canvas;
class Engine;
class GameObject;
class GlyphCache;
class Image;
class Scene;
class Slider;
class Text;
class UiRenderer;

class UiPainter {
 public:
  UiPainter(UiRenderer& ui, GlyphCache& glyphs) : ui_(ui), glyphs_(glyphs) {}

  // `focused`: the button the keyboard's focus is on, ringed; none when null.
  void Draw(Engine& engine, glm::ivec2 pixels, bool showHelp, const Button* focused = nullptr);

  // Of `canvases` (every canvas of the loaded scenes), those drawn, in the order they are drawn:
  // active top-level ones, lower sorting orders first.
  static void KeepDrawnCanvases(std::vector<const Canvas*>& canvases);
  // The colour of a button's picture while it is held down.
  static glm::vec4 PressedTint(glm::vec4 color);
  // The colour a widget's picture is drawn in: held buttons change, disabled ones fade.
  static glm::vec4 DrawnColor(const GameObject& object, glm::vec4 color);
  // The pixel size a label is drawn at on a canvas of `scale`.
  static int LabelPixelSize(const Text& label, float scale);
  // Where a label's text goes: its measured `extent` centred in its rect `r`.
  static RectTransform::Rect LabelInk(const RectTransform::Rect& r, glm::vec2 extent);
  // A slider's thumb on its rect `r`: a square as wide as the bar is thick, where the value is.
  static RectTransform::Rect SliderThumb(const Slider& slider, const RectTransform::Rect& r);
  // The keys' help: the panel on `screen` and the line height, for lines as wide as `widest`.
  struct KeysLayout {
    RectTransform::Rect panel;
    float line = 0;
    float keysColumn = 0;  // from the panel's left edge to the column of what the keys do
    float inset = 0;       // from the panel's edges to the text
  };
  static KeysLayout KeysPanel(glm::vec2 screen, float scale, size_t lines, float widest);
  static int KeysPixelSize(float scale);
  // The toasts, newest at the bottom: where the next one of `extent` goes above `bottom` (below
  // the first one, pass a negative bottom), moving `bottom` up past it.
  static int ToastPixelSize(float scale);
  static glm::vec2 ToastAt(glm::vec2 screen, float scale, glm::vec2 extent, float& bottom);
  // How far a caption's dark band reaches past its text, either way.
  static glm::vec2 CaptionPad(int pixelSize);

  // Pieces for other overlays (the scene viewer's), between the UiRenderer's Begin and End.
  // A panel of keys and what they do, centred on the screen.
  void DrawKeys(const std::vector<KeyboardControls::HelpLine>& keys, float scale);
  // Text with its top left at `at` on a dark band, so it reads over any sky.
  void Caption(const std::string& text, glm::vec2 at, int pixelSize, glm::vec4 color);
  // Size in pixels of one line of `text`, as Caption draws it.
  glm::vec2 TextSize(const std::string& text, int pixelSize);

 private:
  void DrawCanvases(Engine& engine);
  void DrawWidgets(const GameObject& object, float scale);
  void DrawImage(const Image& image, float scale);
  void DrawIcon(std::string_view name, const RectTransform::Rect& r, glm::vec4 color);
  void DrawRadial(glm::vec2 min, glm::vec2 max, float amount, glm::vec4 color);
  void DrawTurned(const RectTransform::Rect& r, glm::vec2 pivot, float degrees, glm::vec4 color);
  void DrawSlider(const Slider& slider);
  void DrawLabel(const Text& label, float scale);
  // Labels placed by no rect (a scene without a canvas) stack down the left edge.
  void DrawLooseLabels(Engine& engine, float scale);
  // The canvases and loose labels of the scenes, found again only when their contents change.
  void FindWidgets(Engine& engine);
  void DrawToasts(float scale);
  void DrawFocusRing(const Button& button, float scale);
  // A label's text with a soft shadow, so white text reads on a white button too.
  void Shadowed(const std::string& text, glm::vec2 at, int pixelSize, glm::vec4 color);

  UiRenderer& ui_;
  GlyphCache& glyphs_;
  std::vector<const Canvas*> canvases_;  // kept between frames for its room
  std::vector<const Canvas*> allCanvases_;
  std::vector<const Text*> looseLabels_;
  unsigned long long widgetsRevision_ = ~0ull;
  std::vector<Scene*> widgetScenes_;
  std::vector<glm::vec2> icon_;  // likewise
};

}  // namespace ts
