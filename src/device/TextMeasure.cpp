/*
 * Looks for a DejaVu Sans file, opens it at each whole pixel size on first request, and adds up
 * glyph advances to size a line of text. Init has to succeed first; until then Font gives null and
 * Measure gives zero by zero. Opened fonts stay in a map keyed by clamped size until the
 * destructor closes them, so callers only borrow the pointers.
 */
#include "device/TextMeasure.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

namespace ts {

namespace {

constexpr const char* kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
constexpr int kSmallest = 6, kLargest = 160;

}  // namespace

TextMeasure::~TextMeasure() {
  for (auto& [size, font] : fonts_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  // Comes after the fonts are closed, as SDL2_ttf requires, and only pairs with a TTF_Init that
  // succeeded.
  if (ready_) TTF_Quit();
}

bool TextMeasure::Init(std::string& error) {
  for (const char* path : kFontPaths) {
    // The search runs on after a hit, so where both files exist the later path wins.
    if (std::filesystem::exists(path)) fontPath_ = path;
  }
  if (fontPath_.empty()) {
    error = "DejaVu Sans not found (install fonts-dejavu-core); labels are not drawn";
    return false;
  }
  if (TTF_Init() != 0) {
    error = std::string("cannot start SDL2_ttf: ") + TTF_GetError();
    return false;
  }
  ready_ = true;
  return true;
}

int TextMeasure::DrawnSize(int pixelSize) {
  return std::clamp(pixelSize, kSmallest, kLargest);
}

TTF_Font* TextMeasure::Font(int pixelSize) {
  if (!ready_) return nullptr;
  // Clamped before the lookup, so sizes 2 and 6 share one entry.
  pixelSize = DrawnSize(pixelSize);
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  fonts_[pixelSize] = font;  // a font that failed stays null and is not tried every frame
  return font;
}

glm::vec2 TextMeasure::Measure(std::string_view utf8, int pixelSize) {
  TTF_Font* font = Font(pixelSize);
  if (font == nullptr) return {0, 0};
  float width = 0;
  for (size_t at = 0; at < utf8.size();) {
    int advance = 0;
    // NextCodePoint moves `at` on by at least one byte, so broken text still ends the loop.
    if (TTF_GlyphMetrics32(font, NextCodePoint(utf8, at), nullptr, nullptr, nullptr, nullptr,
                           &advance) == 0) {
      width += static_cast<float>(advance);
    }
  }
  return {width, static_cast<float>(TTF_FontHeight(font))};
}

char32_t TextMeasure::NextCodePoint(std::string_view text, size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  // The lead byte gives its low bits, and each following byte adds six: C3 A9 starts as 3 and
  // becomes 3 * 64 + 0x29 = 0xE9.
  char32_t code = extra == 3   ? lead & 0x07
                  : extra == 2 ? lead & 0x0F
                  : extra == 1 ? lead & 0x1F
                               : lead;
  if (lead >= 0x80 && extra == 0) return U'\uFFFD';
  for (; extra > 0; --extra) {
    // The byte that breaks a sequence is left unread, so it starts the next code point.
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
      return U'\uFFFD';
    code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return code;
}

}  // namespace ts
