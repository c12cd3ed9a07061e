// Draws the user interface of the loaded scenes over the 3D world: the labels, the toasts
// (bottom centre) and, when asked, the help overlay of the keyboard. It only reads the scene.
#pragma once

#include <glm/glm.hpp>
#include <string>

namespace ts {

class Engine;
class GlyphCache;
class UiRenderer;

class UiPainter {
 public:
  UiPainter(UiRenderer& ui, GlyphCache& glyphs) : ui_(ui), glyphs_(glyphs) {}

  void Draw(Engine& engine, glm::ivec2 pixels, bool showHelp);

  // The interface is laid out for a screen this tall and scaled to the window's height.
  static constexpr float kReferenceHeight = 720;

 private:
  void DrawLabels(Engine& engine, float scale);
  void DrawToasts(float scale);
  void DrawHelp(float scale);
  // Text with its top left at `at` on a dark band, so it reads over any sky.
  void Caption(const std::string& text, glm::vec2 at, int pixelSize, glm::vec4 color);

  UiRenderer& ui_;
  GlyphCache& glyphs_;
};

}  // namespace ts
