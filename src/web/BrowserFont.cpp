// The font calls of ttf/SDL_ttf.h for the browser: the page loads the font file into a FontFace
// once and draws each glyph on a small 2D canvas; its coverage comes back as the alpha of a white
// RGBA surface, as SDL2_ttf gives it to the window's glyph cache.
#include <SDL_ttf.h>
#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

// One face at one pixel size; the page knows the face by the file it was read from.
struct _TTF_Font {
  int pixelSize;
};

namespace {

// DejaVu Sans: ascent and descent in em, as its font header has them.
constexpr float kAscent = 0.928f;
constexpr float kDescent = 0.236f;

// Reads the font file into the page; 1 when it was found and could be added.
EM_JS(int, ts_web_font_open, (const char* path), {
  if (Module.tsFontFace) return 1;
  try {
    const bytes = FS.readFile(UTF8ToString(path));
    const face = new FontFace("TracksideSans", bytes);
    face.load();
    document.fonts.add(face);
    Module.tsFontFace = face;
    Module.tsFontCanvas = new OffscreenCanvas(8, 8);
    return 1;
  } catch (e) {
    console.log("Font: " + e);
    return 0;
  }
});

// The canvas with its font set to `pixelSize`.
EM_JS(double, ts_web_font_advance, (int code, int pixelSize), {
  const g = Module.tsFontCanvas.getContext("2d");
  g.font = pixelSize + "px TracksideSans";
  return g.measureText(String.fromCodePoint(code)).width;
});

// Draws one glyph white on clear with its baseline `ascent` below the top into `width` x
// `height` RGBA bytes at `out`.
EM_JS(void, ts_web_font_draw,
      (int code, int pixelSize, int ascent, int width, int height, unsigned char* out), {
        const canvas = Module.tsFontCanvas;
        if (canvas.width < width) canvas.width = width;
        if (canvas.height < height) canvas.height = height;
        const g = canvas.getContext("2d", {willReadFrequently : true});
        g.clearRect(0, 0, canvas.width, canvas.height);
        g.font = pixelSize + "px TracksideSans";
        g.textBaseline = "alphabetic";
        g.fillStyle = "white";
        g.fillText(String.fromCodePoint(code), 0, ascent);
        HEAPU8.set(g.getImageData(0, 0, width, height).data, out);
      });

int Height(const TTF_Font* font) {
  return static_cast<int>(std::ceil(font->pixelSize * (kAscent + kDescent)));
}

int Advance(TTF_Font* font, Uint32 code) {
  return static_cast<int>(
      std::lround(ts_web_font_advance(static_cast<int>(code), font->pixelSize)));
}

}  // namespace

extern "C" {

int TTF_Init(void) {
  return 0;
}
void TTF_Quit(void) {}
const char* TTF_GetError(void) {
  return "the page cannot draw text";
}

TTF_Font* TTF_OpenFont(const char* file, int pointSize) {
  if (ts_web_font_open(file) == 0) return nullptr;
  return new _TTF_Font{pointSize};
}

void TTF_CloseFont(TTF_Font* font) {
  delete font;
}

int TTF_FontHeight(const TTF_Font* font) {
  return Height(font);
}

int TTF_GlyphMetrics32(TTF_Font* font, Uint32 code, int* minX, int* maxX, int* minY, int* maxY,
                       int* advance) {
  const int width = Advance(font, code);
  if (minX) *minX = 0;
  if (maxX) *maxX = width;
  if (minY) *minY = -static_cast<int>(std::ceil(font->pixelSize * kDescent));
  if (maxY) *maxY = static_cast<int>(std::ceil(font->pixelSize * kAscent));
  if (advance) *advance = width;
  return 0;
}

SDL_Surface* TTF_RenderGlyph32_Blended(TTF_Font* font, Uint32 code, SDL_Color) {
  // A little room on the right for the italic-free overhang of letters such as "f".
  const int width = Advance(font, code) + font->pixelSize / 8 + 1;
  const int height = Height(font);
  auto* surface = static_cast<SDL_Surface*>(std::calloc(1, sizeof(SDL_Surface)));
  surface->w = width;
  surface->h = height;
  surface->pitch = width * 4;
  surface->pixels = std::calloc(static_cast<size_t>(width) * height, 4);
  ts_web_font_draw(static_cast<int>(code), font->pixelSize,
                   static_cast<int>(std::lround(font->pixelSize * kAscent)), width, height,
                   static_cast<unsigned char*>(surface->pixels));
  return surface;
}

// The glyph cache asks for RGBA, which is what the page drew: a copy.
SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* source, Uint32, Uint32) {
  auto* surface = static_cast<SDL_Surface*>(std::calloc(1, sizeof(SDL_Surface)));
  *surface = *source;
  const size_t bytes = static_cast<size_t>(source->pitch) * source->h;
  surface->pixels = std::malloc(bytes);
  std::memcpy(surface->pixels, source->pixels, bytes);
  return surface;
}

void SDL_FreeSurface(SDL_Surface* surface) {
  if (surface == nullptr) return;
  std::free(surface->pixels);
  std::free(surface);
}

}  // extern "C"
