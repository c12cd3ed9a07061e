// The game in a browser tab: the engine stepped once per animation frame, the window's renderers
// drawing into a WebGL2 canvas that fills the page at the device's pixel ratio (the adverts on
// top, as in the window), touch and mouse as pointers (several fingers at once), the page hidden
// or without the focus or the phone held upright as pause (no frames stepped meanwhile), sound
// through Web Audio from the first touch, F1 for the keys' help and F11 for the browser's
// fullscreen. The store's folder lives in the browser's storage and is written back to it after
// each burst of writes and when the page is hidden.
#pragma once

#include <emscripten/html5.h>

#include <glm/glm.hpp>
#include <map>
#include <string>

#include "app/GameKeys.h"
#include "device/AdvertPainter.h"
#include "device/GlyphCache.h"
#include "device/KeyboardControls.h"
#include "device/RouteMap.h"
#include "device/RouteMapPainter.h"
#include "device/SceneRenderer.h"
#include "device/UiPainter.h"
#include "device/UiRenderer.h"
#include "web/BrowserSound.h"

namespace ts {

class Engine;

class BrowserGame {
 public:
  explicit BrowserGame(Engine& engine) : engine_(engine) {}

  // Makes the WebGL2 context and readies the renderers; false with the reason in `error`.
  bool Open(std::string& error);
  // Loads the first scene and hands the frame loop to the browser; returns at once.
  bool Start(const std::string& scene);

  // The game that opened, for the page's own calls into it; null before.
  static BrowserGame* opened() { return opened_; }
  // Where every advert's parts would go on the screen as it is now, shown or not, in CSS pixels,
  // as a JSON list of {name, shown, left, top, right, bottom}: each banner size at each place,
  // and a full-screen card's close control, countdown, titles and the word marking it an advert.
  std::string AdvertPlaces();

 private:
  static constexpr int kMousePointer = 0;
  static BrowserGame* opened_;

  void Frame();
  void SyncCanvasSize();
  glm::vec2 ToPixels(long cssX, long cssY) const;
  void OnTouch(int type, const EmscriptenTouchEvent& event);
  void OnMouse(int type, const EmscriptenMouseEvent& event);
  // True when the key is one of the game's or the page's own (and was handled).
  bool OnKey(int type, const EmscriptenKeyboardEvent& event);
  // F1 (the keys' help) and F11 or Alt+Enter (the browser's fullscreen); true when it was one.
  bool OnPageKey(const EmscriptenKeyboardEvent& event);
  // A pointer going down or up at `at`: true when an advert on show took it.
  bool AdvertTakes(glm::vec2 at, bool down);
  // Where a pointer the game took lifts: off the screen under an advert's card, so that it
  // clicks nothing the player cannot see.
  static glm::vec2 LiftAt(glm::vec2 at);
  void OnVisibility(bool hidden);
  void OnFocus(bool focused);
  // The page hidden, the page without the focus or the phone upright pause the game and take its
  // focus, and its time stands still, as a phone stops an app in the background; all gone, it
  // goes on.
  void SyncOrientation();
  void SyncPause();
  // The screen kept on while the train is driven, and let sleep again otherwise.
  void SyncWakeLock();

  Engine& engine_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  SceneRenderer scene_;
  UiRenderer ui_;
  GlyphCache glyphs_;
  UiPainter painter_{ui_, glyphs_};
  AdvertPainter adverts_{ui_, painter_};
  RouteMapPainter mapPainter_{ui_, painter_};
  RouteMap routeMap_;  // what the open map shows, read afresh every frame
  GameKeys keys_;
  BrowserSound sound_;
  glm::ivec2 pixels_{0};
  double pixelRatio_ = 1;
  double lastFrame_ = 0;
  bool mouseDown_ = false;
  bool hidden_ = false;
  bool upright_ = false;
  bool focused_ = true;
  bool paused_ = false;
  bool wakeLock_ = false;
  bool firstFrameLogged_ = false;
  bool showHelp_ = false;
  // The browser's touch identifiers, each with the pointer id the engine knows it by.
  std::map<long, int> fingers_;
  int nextFinger_ = 1;
};

}  // namespace ts
