// The scene viewer (`trackside --view SCENE`), our stand-in for a scene editor: opens one scene
// in the window without playing it and flies a camera of its own over it, drawing the overlays a
// level designer needs (ViewerOverlay). No frame of the engine is ever stepped, so nothing moves
// and no Start runs: what shows is the scene as its data and its Awake/OnEnable left it. The
// game's own interface is not drawn; the viewer's keys are, on F1.
#pragma once

#include <SDL_keycode.h>

#include <string>

#include "app/Options.h"
#include "device/FreeCamera.h"
#include "device/OverlayList.h"
#include "device/OverlayRenderer.h"
#include "device/Screen.h"

union SDL_Event;

namespace ts {

class Engine;

class ViewerRunner {
 public:
  ViewerRunner(Engine& engine, const Options& options);

  // Opens the window and readies the drawing. False with the reason in `error` (no display).
  bool Open(std::string& error);
  // Shows `scene` until the window closes. With `screenshot` set, writes the first drawn frame
  // there as a PNG and returns at once. Returns the exit code (1: the scene or the file failed).
  int View(const std::string& scene, const std::string& screenshot);

 private:
  // Where the scene's main camera is, else above the middle of what the scene holds.
  void PlaceCamera();
  // Handles what is waiting; false once the window is to close.
  bool PumpEvents();
  void OnEvent(const SDL_Event& event);
  void OnKeyDown(SDL_Keycode code);
  // Flies by the keys held now.
  void FlyByKeys(float seconds);
  void DrawFrame();
  bool Screenshot(const std::string& file);

  Engine& engine_;
  Options options_;
  Screen screen_;
  OverlayRenderer overlayRenderer_;
  FreeCamera camera_;
  OverlayList overlay_;
  std::string sceneName_;
  bool showOverlay_ = true;
  bool showHelp_ = false;
  bool closed_ = false;
};

}  // namespace ts
