/*
 * Turns UTF-8 text into textured quads, rendering a glyph when its code point and pixel size are
 * first needed and then reusing its place in the atlas. Draw walks the text, gets each glyph from
 * GlyphOf and hands a quad to the UiRenderer; GlyphOf renders a missing glyph and asks Place for
 * room. The glyph table and the shelf position describe the same texture, so they are reset
 * together when it is full. Init needs a current GL context, and until it succeeds Measure gives
 * zero and Draw does nothing.
 */
#include "device/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "device/GlApi.h"
#include "device/UiRenderer.h"

namespace ts {

namespace {

constexpr const char* kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
constexpr int kSmallest = 6, kLargest = 160;

// The next code point of `text` from `at`; a broken sequence reads as one replacement mark.
char32_t NextCodePoint(std::string_view text, size_t& at) {
  // The lead byte tells how many bytes follow, and each adds six bits: C3 A9 gives 3 shifted by
  // six, plus 29 hex, which is E9. `at` must be inside the text on entry and moves at least one
  // byte, so the callers' loops end.
  const auto lead = static_cast<unsigned char>(text[at++]);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t code = extra == 3   ? lead & 0x07
                  : extra == 2 ? lead & 0x0F
                  : extra == 1 ? lead & 0x1F
                               : lead;
  if (lead >= 0x80 && extra == 0) return U'\uFFFD';
  for (; extra > 0; --extra) {
    // The byte that breaks the sequence is not consumed, so reading resumes with it.
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
      return U'\uFFFD';
    code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return code;
}

}  // namespace

GlyphCache::~GlyphCache() {
  // Fonts have to be closed while SDL2_ttf is still running, so TTF_Quit comes last.
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  if (atlas_ != 0) glDeleteTextures(1, &atlas_);
  if (ready_) TTF_Quit();
}

bool GlyphCache::Init(std::string& error) {
  // When both paths exist, the later one is used.
  for (const char* path : kFontPaths) {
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
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  const std::vector<unsigned char> empty(kAtlasSize * kAtlasSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               empty.data());
  // The default minifying filter expects mipmaps, and without them the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return true;
}

TTF_Font* GlyphCache::Font(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  fonts_[pixelSize] = font;  // a font that failed stays null and is not tried every frame
  return font;
}

glm::vec2 GlyphCache::Measure(std::string_view utf8, int pixelSize) {
  // Draw clamps the same way and moves by the same advances without kerning, so the measured width
  // matches what is drawn.
  pixelSize = std::clamp(pixelSize, kSmallest, kLargest);
  TTF_Font* font = ready_ ? Font(pixelSize) : nullptr;
  if (font == nullptr) return {0, 0};
  float width = 0;
  for (size_t at = 0; at < utf8.size();) {
    int advance = 0;
    if (TTF_GlyphMetrics32(font, NextCodePoint(utf8, at), nullptr, nullptr, nullptr, nullptr,
                           &advance) == 0) {
      width += static_cast<float>(advance);
    }
  }
  return {width, static_cast<float>(TTF_FontHeight(font))};
}

void GlyphCache::Draw(UiRenderer& ui, std::string_view utf8, glm::vec2 at, int pixelSize,
                      glm::vec4 color) {
  pixelSize = std::clamp(pixelSize, kSmallest, kLargest);
  if (!ready_ || Font(pixelSize) == nullptr) return;
  glm::vec2 pen = glm::round(at);
  for (size_t i = 0; i < utf8.size();) {
    // The reference is good only until the next GlyphOf call, which may clear the table.
    const Glyph& glyph = GlyphOf(ui, NextCodePoint(utf8, i), pixelSize);
    if (glyph.size.x > 0) {
      ui.Textured(pen, pen + glyph.size, glyph.uvMin, glyph.uvMax, color, atlas_);
    }
    pen.x += glyph.advance;
  }
}

const GlyphCache::Glyph& GlyphCache::GlyphOf(UiRenderer& ui, char32_t code, int pixelSize) {
  const auto key = std::make_pair(pixelSize, code);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // The entry is stored before rendering, so a glyph that fails stays blank with its advance and
  // is not tried again.
  Glyph& glyph = glyphs_[key];
  TTF_Font* font = Font(pixelSize);
  int advance = 0;
  if (TTF_GlyphMetrics32(font, code, nullptr, nullptr, nullptr, nullptr, &advance) == 0) {
    glyph.advance = static_cast<float>(advance);
  }
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, code, SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return glyph;
  // In this format the bytes run R, G, B, A on any machine, so alpha is byte 3 of each pixel.
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (surface == nullptr) return glyph;
  const glm::ivec2 size{surface->w, surface->h};
  glm::ivec2 place;
  // This limit also ends the retry below: a side of at most 1023 plus the gap fits an empty atlas.
  if (size.x >= kAtlasSize || size.y >= kAtlasSize) {
    SDL_FreeSurface(surface);  // larger than the whole atlas: shown as a gap
    return glyph;
  }
  if (!Place(size, place)) {
    // The atlas is full (many sizes seen): start it afresh. Batched quads still point into it,
    // so they go out first.
    ui.Flush();
    glyphs_.clear();
    cursor_ = {0, 0};
    shelfHeight_ = 0;
    SDL_FreeSurface(surface);
    // Clearing the table destroyed the entry `glyph` refers to, so the retry makes a new one.
    return GlyphOf(ui, code, pixelSize);
  }
  // Coverage is the alpha of the white glyph.
  std::vector<unsigned char> coverage(static_cast<size_t>(size.x) * size.y);
  for (int y = 0; y < size.y; ++y) {
    const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < size.x; ++x) coverage[y * size.x + x] = row[x * 4 + 3];
  }
  SDL_FreeSurface(surface);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, place.x, place.y, size.x, size.y, GL_RED, GL_UNSIGNED_BYTE,
                  coverage.data());
  glyph.size = size;
  glyph.uvMin = glm::vec2(place) / static_cast<float>(kAtlasSize);
  glyph.uvMax = glm::vec2(place + size) / static_cast<float>(kAtlasSize);
  return glyph;
}

bool GlyphCache::Place(glm::ivec2 size, glm::ivec2& at) {
  constexpr int kGap = 1;  // keeps linear filtering from bleeding a neighbour in
  // With the cursor at 1000, a glyph 30 wide would end at 1031 with its gap, past 1024, so it
  // opens the next shelf.
  if (cursor_.x + size.x + kGap > kAtlasSize) {
    cursor_ = {0, cursor_.y + shelfHeight_};
    shelfHeight_ = 0;
  }
  if (cursor_.y + size.y + kGap > kAtlasSize) return false;
  at = cursor_;
  cursor_.x += size.x + kGap;
  shelfHeight_ = std::max(shelfHeight_, size.y + kGap);
  return true;
}

}  // namespace ts
