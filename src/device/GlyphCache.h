// Text for the window: DejaVu Sans through SDL2_ttf, each glyph rendered once per pixel size into
// one shared texture and drawn from there as a quad. Labels that change every frame (a clock)
// cost no rendering after their digits have been seen once.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "device/TextMeasure.h"

namespace ts {

class UiRenderer;

class GlyphCache {
 public:
  GlyphCache() = default;
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // Starts SDL2_ttf and finds the font. Without a font the game goes on with no text; the
  // reason is in `error`.
  bool Init(std::string& error);

  // Size in pixels of one line of `utf8` at `pixelSize`.
  glm::vec2 Measure(std::string_view utf8, int pixelSize);
  // Draws one line with its top left at `at`.
  void Draw(UiRenderer& ui, std::string_view utf8, glm::vec2 at, int pixelSize, glm::vec4 color);

 private:
  struct Glyph {
    glm::vec2 uvMin{0}, uvMax{0};
    glm::vec2 size{0};
    float advance = 0;
  };
  const Glyph& GlyphOf(UiRenderer& ui, char32_t code, int pixelSize);
  bool Place(glm::ivec2 size, glm::ivec2& at);

  static constexpr int kAtlasSize = 1024;
  TextMeasure measure_;
  std::map<std::pair<int, char32_t>, Glyph> glyphs_;
  unsigned atlas_ = 0;
  // The shelf being filled: glyphs go left to right, a new shelf starts below the tallest.
  glm::ivec2 cursor_{0};
  int shelfHeight_ = 0;
};

}  // namespace ts
