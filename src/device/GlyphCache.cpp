#include "device/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "device/GlApi.h"
#include "device/UiRenderer.h"

namespace ts {

GlyphCache::~GlyphCache() {
  if (atlas_ != 0) glDeleteTextures(1, &atlas_);
}

bool GlyphCache::Init(std::string& error) {
  if (!measure_.Init(error)) return false;
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  const std::vector<unsigned char> empty(kAtlasSize * kAtlasSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               empty.data());
  // A glyph is drawn texel for texel at whole pixels, so the nearest texel is what filtering
  // would give, and a software renderer samples it for much less.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

glm::vec2 GlyphCache::Measure(std::string_view utf8, int pixelSize) {
  return measure_.Measure(utf8, pixelSize);
}

void GlyphCache::Draw(UiRenderer& ui, std::string_view utf8, glm::vec2 at, int pixelSize,
                      glm::vec4 color) {
  pixelSize = TextMeasure::DrawnSize(pixelSize);
  if (measure_.Font(pixelSize) == nullptr) return;
  glm::vec2 pen = glm::round(at);
  for (size_t i = 0; i < utf8.size();) {
    const Glyph& glyph = GlyphOf(ui, TextMeasure::NextCodePoint(utf8, i), pixelSize);
    if (glyph.size.x > 0) {
      ui.Textured(pen, pen + glyph.size, glyph.uvMin, glyph.uvMax, color, atlas_);
    }
    pen.x += glyph.advance;
  }
}

const GlyphCache::Glyph& GlyphCache::GlyphOf(UiRenderer& ui, char32_t code, int pixelSize) {
  const auto key = std::make_pair(pixelSize, code);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph& glyph = glyphs_[key];
  TTF_Font* font = measure_.Font(pixelSize);
  int advance = 0;
  if (TTF_GlyphMetrics32(font, code, nullptr, nullptr, nullptr, nullptr, &advance) == 0) {
    glyph.advance = static_cast<float>(advance);
  }
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, code, SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return glyph;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (surface == nullptr) return glyph;
  const glm::ivec2 size{surface->w, surface->h};
  glm::ivec2 place;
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
