// The few font calls the window's glyph cache makes, as the browser build answers them: each glyph
// drawn by the page's 2D canvas in the same DejaVu Sans file (BrowserFont.cpp). Only the browser
// build has this folder on its include path.
#pragma once

#include <SDL.h>

// The toolchain's SDL headers are older than this name; on a little-endian machine it is this one.
#ifndef SDL_PIXELFORMAT_RGBA32
#define SDL_PIXELFORMAT_RGBA32 SDL_PIXELFORMAT_ABGR8888
#endif

typedef struct _TTF_Font TTF_Font;

#ifdef __cplusplus
extern "C" {
#endif

int TTF_Init(void);
void TTF_Quit(void);
const char* TTF_GetError(void);
TTF_Font* TTF_OpenFont(const char* file, int pointSize);
void TTF_CloseFont(TTF_Font* font);
int TTF_FontHeight(const TTF_Font* font);
int TTF_GlyphMetrics32(TTF_Font* font, Uint32 code, int* minX, int* maxX, int* minY, int* maxY,
                       int* advance);
SDL_Surface* TTF_RenderGlyph32_Blended(TTF_Font* font, Uint32 code, SDL_Color color);

#ifdef __cplusplus
}
#endif
