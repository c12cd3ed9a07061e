// The size of a line of text as the window draws it: DejaVu Sans through SDL2_ttf, the glyphs'
// own advances at a whole pixel size. The glyph cache draws with these fonts, and the layout
// check measures with them, so what is checked is exactly what the player sees. Needs no window.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace ts {

class TextMeasure {
 public:
  TextMeasure() = default;
  ~TextMeasure();
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;

  // Starts SDL2_ttf and finds the font; false with the reason in `error`.
  bool Init(std::string& error);
  bool ready() const { return ready_; }

  // The font at `pixelSize` (clamped to the sizes the window draws); null when there is none.
  TTF_Font* Font(int pixelSize);
  static int DrawnSize(int pixelSize);

  // Size in pixels of one line of `utf8` at `pixelSize`: the sum of the advances, one line high.
  glm::vec2 Measure(std::string_view utf8, int pixelSize);

  // The next code point of `text` from `at`; a broken sequence reads as one replacement mark.
  static char32_t NextCodePoint(std::string_view text, size_t& at);

 private:
  bool ready_ = false;
  std::string fontPath_;
  std::map<int, TTF_Font*> fonts_;
};

}  // namespace ts
