// The game in a window: polls SDL's events, steps the engine with the real frame time, draws the
// scene and its interface, and swaps. The keyboard, window focus and minimising reach the game
// through its own widgets and notices; the renderer only reads the scene, so a play script run
// here gives the same results as headless.
#pragma once

#include <string>

#include "app/Options.h"
#include "device/GlWindow.h"
#include "device/GlyphCache.h"
#include "device/KeyboardControls.h"
#include "device/SceneRenderer.h"
#include "device/UiPainter.h"
#include "device/UiRenderer.h"

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_WindowEvent;

namespace ts {

class Engine;
class PlayRunner;

class WindowRunner {
 public:
  WindowRunner(Engine& engine, const Options& options);

  // Opens the window and readies the drawing. False with the reason in `error` (no display).
  bool Open(std::string& error);
  // Plays from `scene` until the window closes or the game quits. Returns the exit code.
  int Play(const std::string& scene);
  // Lets `runner` draw every frame it steps and write screenshots of the window.
  void Attach(PlayRunner& runner);

 private:
  // Handles what is waiting; false once the window has been closed.
  bool PumpEvents();
  void OnEvent(const SDL_Event& event);
  void OnKey(const SDL_KeyboardEvent& key);
  void OnWindow(const SDL_WindowEvent& window);
  void DrawFrame();
  bool Screenshot(const std::string& file);

  Engine& engine_;
  Options options_;
  GlWindow window_;
  SceneRenderer scene_;
  UiRenderer ui_;
  GlyphCache glyphs_;
  UiPainter painter_{ui_, glyphs_};
  KeyboardControls keys_;
  bool showHelp_ = false;
  bool minimized_ = false;
  bool closed_ = false;
};

}  // namespace ts
