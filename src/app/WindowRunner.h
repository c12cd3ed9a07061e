// The game in a window: polls SDL's events, steps the engine with the real frame time, draws the
// scene and its interface, and swaps. The keyboard, window focus and minimising reach the game
// through its own widgets and notices; the renderer only reads the scene, so a play script run
// here gives the same results as headless.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "app/Options.h"
#include "app/PlayerInput.h"
#include "device/AdvertPainter.h"
#include "device/AudioOut.h"
#include "device/MotionSensor.h"
#include "device/RouteMap.h"
#include "device/RouteMapPainter.h"
#include "device/Screen.h"

union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_MouseButtonEvent;
struct SDL_MouseMotionEvent;
struct SDL_TouchFingerEvent;
struct SDL_WindowEvent;

namespace ts {

class Engine;
class InputRecorder;
class PlayRunner;

class WindowRunner {
 public:
  WindowRunner(Engine& engine, const Options& options);

  // Opens the window and readies the drawing. False with the reason in `error` (no display).
  bool Open(std::string& error);
  // Opens the window as Open does while `scene` loads on a thread of its own: the load shares
  // nothing with the window, and on two cores both are done in the time of the longer.
  bool OpenLoading(const std::string& scene, std::string& error);
  // Plays from `scene` (loaded now unless OpenLoading has loaded it) until the window closes or
  // the game quits. Returns the exit code.
  int Play(const std::string& scene);
  // Lets `runner` draw every frame it steps and write screenshots of the window; the script's
  // input and the window's go the same way.
  void Attach(PlayRunner& runner);
  // Writes what the player does (and what an attached script does) to `recorder` from now on.
  void Record(InputRecorder& recorder) { input_.Record(&recorder); }

  // The window that the command line asks for.
  static WindowSettings SettingsOf(const Options& options);

 private:
  // Handles what is waiting; false once the window has been closed.
  bool PumpEvents();
  void OnEvent(const SDL_Event& event);
  void OnKey(const SDL_KeyboardEvent& key);
  void OnWindow(const SDL_WindowEvent& window);
  void OnMouseButton(const SDL_MouseButtonEvent& button);
  void OnMouseMotion(const SDL_MouseMotionEvent& motion);
  void OnFinger(const SDL_TouchFingerEvent& finger);
  // Window points (what mouse events use) to the drawable's pixels (what widgets are laid in).
  glm::vec2 ToPixels(int x, int y) const;
  // Starts each frame with the real screen size, so widgets lay out and take pointers in it.
  void SyncScreenSize();
  void DrawFrame();
  // Shows the frame; the first one logs how long the program took to get there.
  void Swap();
  // The rate of the frames drawn since the first, for benchmarks of the window.
  static void LogFrameRate(long frames, std::chrono::steady_clock::time_point since);
  bool Screenshot(const std::string& file);
  // Saves a photo of the scene into the player's pictures folder when the game asked for one, and
  // says so with a toast.
  void TakeRequestedPhoto();
  // Hands a pointer to the advert card; true when the card took it. The card's close control
  // goes into a recording as the player closing the advert.
  bool ToAdvertCard(glm::vec2 at, bool down);

  // Readies the input, the sound and the tilt sensor once the window is open.
  void OpenDevices();
  // Notes the start in a recording, before the scene loads.
  void RecordStart(const std::string& scene);

  Engine& engine_;
  Options options_;
  enum class Preload { None, Loaded, Failed } preload_ = Preload::None;
  Screen screen_;
  AdvertPainter adverts_{screen_.ui(), screen_.painter()};
  RouteMapPainter mapPainter_{screen_.ui(), screen_.painter()};
  RouteMap routeMap_;  // what the open map shows, read afresh every frame
  PlayerInput input_{engine_};
  AudioOut audio_;
  MotionSensor motion_;
  // Fingers get pointer ids of their own after the mouse's, for as long as they touch.
  static constexpr int kMousePointer = 0;
  std::map<int64_t, int> fingers_;
  int nextFinger_ = 1;
  bool mouseDown_ = false;
  bool showHelp_ = false;
  bool drawInterface_ = true;
  bool minimized_ = false;
  bool closed_ = false;
  bool firstFrameLogged_ = false;
};

}  // namespace ts
