#include "app/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/InputRecorder.h"
#include "app/PlayRunner.h"
#include "app/RouteMapReader.h"
#include "device/KeyboardControls.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Photo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/Toast.h"

namespace ts {

namespace {

// Set as the program is loaded, before main() runs: the start the first frame is timed from.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

long ProcessMilliseconds() {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - kProgramStart)
                               .count());
}

// $XDG_PICTURES_DIR when it is an absolute path, else ~/Pictures; the game's own folder in it.
std::string PhotoFolder() {
  const char* pictures = std::getenv("XDG_PICTURES_DIR");
  if (pictures && pictures[0] == '/') return std::string(pictures) + "/Trackside";
  const char* home = std::getenv("HOME");
  return std::string(home && home[0] != '\0' ? home : ".") + "/Pictures/Trackside";
}

// By date and time, with a number after it for a second photo within the same second.
std::string PhotoName(const std::string& folder) {
  const std::string first = Photo::FileName(std::time(nullptr));
  std::string name = first;
  for (int n = 2; std::filesystem::exists(folder + "/" + name); ++n) {
    name = first.substr(0, first.size() - 4) + "_" + std::to_string(n) + ".png";
  }
  return name;
}

// The load's own thread has a heap of its own, which nothing but that thread fills again: the
// pages the load's working data took (the scene's parsed values, several MB for the driving
// scene) go back to the system at once instead of staying with the process for good.
void ReleaseFreedMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace

WindowRunner::WindowRunner(Engine& engine, const Options& options)
    : engine_(engine), options_(options) {
  // TRACKSIDE_UI=0 leaves the flat layer out, so a benchmark can tell what it costs a frame.
  const char* interface = std::getenv("TRACKSIDE_UI");
  drawInterface_ = interface == nullptr || std::string(interface) != "0";
}

WindowSettings WindowRunner::SettingsOf(const Options& options) {
  WindowSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.vsync = options.vsync;
  return settings;
}

bool WindowRunner::Open(std::string& error) {
  if (!screen_.Open(SettingsOf(options_), "Window", error)) return false;
  OpenDevices();
  return true;
}

bool WindowRunner::OpenLoading(const std::string& scene, std::string& error) {
  // Alone first: SDL's video start switches the locale, which the load's number formatting reads;
  // and with no display nothing is loaded.
  if (!screen_.window().StartVideo(error)) return false;
  RecordStart(scene);
  bool loaded = false;
  // The window side writes nothing to the log until the load is done, so the log has one writer.
  std::thread loader([&] {
    loaded = engine_.scenes().LoadNow(scene);
    ReleaseFreedMemory();
  });
  const bool opened = screen_.OpenQuietly(SettingsOf(options_), "Window", error);
  loader.join();
  preload_ = loaded ? Preload::Loaded : Preload::Failed;
  screen_.WriteNotes();
  if (opened) OpenDevices();
  return opened;
}

void WindowRunner::OpenDevices() {
  audio_.Open();
  if (motion_.Open()) Log::Write("Window: tilting the device drives the speed lever");
}

void WindowRunner::RecordStart(const std::string& scene) {
  if (InputRecorder* recorder = input_.recorder()) {
    recorder->WriteStart(engine_, true);
    recorder->Line("scene " + InputRecorder::Word(scene));
  }
}

int WindowRunner::Play(const std::string& scene) {
  if (preload_ == Preload::None) {
    RecordStart(scene);
    if (!engine_.scenes().LoadNow(scene)) return 1;
  } else if (preload_ == Preload::Failed) {
    return 1;
  }
  screen_.NextFrameSeconds();
  long drawn = 0;
  std::chrono::steady_clock::time_point firstSwap;
  while (PumpEvents() && !engine_.quitRequested() &&
         (options_.frames < 0 || drawn < options_.frames)) {
    const float dt = screen_.NextFrameSeconds();
    SyncScreenSize();
    input_.StepFrame(dt);
    if (minimized_) {
      SDL_Delay(16);  // nothing to draw; keep the game ticking without spinning
    } else {
      DrawFrame();
      Swap();
      TakeRequestedPhoto();
      if (++drawn == 1) firstSwap = std::chrono::steady_clock::now();
    }
    // After the frame is shown: the first mix makes the scene's music, which the first frame
    // should not wait for.
    audio_.Pump(engine_.time().unscaledTime);
  }
  LogFrameRate(drawn - 1, firstSwap);
  return 0;
}

void WindowRunner::LogFrameRate(long frames, std::chrono::steady_clock::time_point since) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
  if (frames < 1 || seconds <= 0) return;
  char line[120];
  std::snprintf(line, sizeof line, "Window: %ld frames in %.2f s after the first, %.1f per second",
                frames, seconds, frames / seconds);
  Log::Write(line);
}

void WindowRunner::Attach(PlayRunner& runner) {
  // The script steps the engine itself, with its own fixed frame time.
  SyncScreenSize();
  runner.UseInput(input_);
  runner.screenFollowsWindow = true;
  runner.afterFrame = [this] {
    audio_.Pump(engine_.time().unscaledTime);
    if (!PumpEvents() || minimized_) return;
    SyncScreenSize();
    DrawFrame();
    Swap();
    TakeRequestedPhoto();
  };
  runner.screenshot = [this](const std::string& file) { return Screenshot(file); };
}

bool WindowRunner::PumpEvents() {
  screen_.Pump([this](const SDL_Event& event) { OnEvent(event); });
  if (const std::optional<float> tilt = motion_.ForwardTilt()) Input::SetTilt(*tilt);
  return !closed_;
}

void WindowRunner::OnEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      OnKey(event.key);
      return;
    case SDL_WINDOWEVENT:
      OnWindow(event.window);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      OnMouseButton(event.button);
      return;
    case SDL_MOUSEMOTION:
      OnMouseMotion(event.motion);
      return;
    case SDL_MOUSEWHEEL:
      // The touch-orbit camera zooms with the wheel on a desktop.
      Input::Scroll(event.wheel.preciseY);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      OnFinger(event.tfinger);
      return;
    default:
      return;
  }
}

void WindowRunner::OnKey(const SDL_KeyboardEvent& key) {
  const bool down = key.type == SDL_KEYDOWN;
  const SDL_Keycode code = key.keysym.sym;
  if (down && key.repeat == 0) {
    const bool altEnter =
        (code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT);
    if (code == SDLK_F11 || altEnter) {
      screen_.window().ToggleFullscreen();
      return;
    }
    if (code == SDLK_F1) {
      showHelp_ = !showHelp_;
      return;
    }
    if (code == SDLK_F12) {
      Photo::Request();
      return;
    }
    // Esc on an advert closes it, as the player's close would.
    if (code == SDLK_ESCAPE && AdvertPainter::TakeEscape()) {
      input_.Note("ads close");
      return;
    }
  }
  const std::optional<GameKey> game = GameKeyNamed(KeyboardControls::KeyOf(code, key.keysym.mod));
  if (!game) return;
  if (!down) {
    input_.KeyUp(*game);
  } else if (key.repeat == 0) {
    input_.KeyDown(*game);
  }
}

void WindowRunner::OnWindow(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      input_.Focus(true);
      return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input_.Focus(false);
      return;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimized_ = true;
      input_.Pause(true);
      return;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (!minimized_) return;
      minimized_ = false;
      input_.Pause(false);
      return;
    default:
      return;
  }
}

void WindowRunner::OnMouseButton(const SDL_MouseButtonEvent& button) {
  // SDL also reports touches as a mouse; the fingers come on their own below.
  if (button.which == SDL_TOUCH_MOUSEID) return;
  // The right button is the orbit cameras' second finger on a desktop.
  if (button.button == SDL_BUTTON_RIGHT)
    Input::SetSecondaryButton(button.type == SDL_MOUSEBUTTONDOWN);
  if (button.button != SDL_BUTTON_LEFT) return;
  const glm::vec2 at = ToPixels(button.x, button.y);
  const bool down = button.type == SDL_MOUSEBUTTONDOWN;
  // A press the game took ends in the game, even when an advert opened meanwhile; under a card
  // it ends off the screen, so that it clicks nothing the player cannot see.
  if (!down && mouseDown_) {
    mouseDown_ = false;
    input_.PointerUp(kMousePointer, AdvertPainter::CardShowing() ? glm::vec2(-1) : at);
    ToAdvertCard(at, false);
    return;
  }
  if (ToAdvertCard(at, down)) return;
  mouseDown_ = down;
  if (mouseDown_) {
    input_.PointerDown(kMousePointer, at);
  } else {
    input_.PointerUp(kMousePointer, at);
  }
}

void WindowRunner::OnMouseMotion(const SDL_MouseMotionEvent& motion) {
  if (motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
  input_.PointerMove(kMousePointer, ToPixels(motion.x, motion.y));
}

void WindowRunner::OnFinger(const SDL_TouchFingerEvent& finger) {
  // Finger positions come as fractions of the window.
  const glm::vec2 at = glm::vec2(finger.x, finger.y) * glm::vec2(screen_.pixels());
  if (finger.type == SDL_FINGERDOWN) {
    if (ToAdvertCard(at, true)) return;
    const int id = nextFinger_++;
    fingers_[finger.fingerId] = id;
    input_.PointerDown(id, at);
    return;
  }
  auto it = fingers_.find(finger.fingerId);
  if (it == fingers_.end()) {
    // A finger that came down on an advert lifts there too.
    if (finger.type == SDL_FINGERUP) ToAdvertCard(at, false);
    return;
  }
  if (finger.type == SDL_FINGERMOTION) {
    input_.PointerMove(it->second, at);
    return;
  }
  input_.PointerUp(it->second, AdvertPainter::CardShowing() ? glm::vec2(-1) : at);
  fingers_.erase(it);
}

glm::vec2 WindowRunner::ToPixels(int x, int y) const {
  const glm::vec2 points = screen_.window().windowSize();
  const glm::vec2 pixels = screen_.pixels();
  if (points.x <= 0 || points.y <= 0) return {static_cast<float>(x), static_cast<float>(y)};
  return glm::vec2(x, y) * pixels / points;
}

void WindowRunner::SyncScreenSize() {
  Canvas::SetScreenSize(glm::vec2(screen_.pixels()));
}

void WindowRunner::DrawFrame() {
  const glm::ivec2 pixels = screen_.pixels();
  // An open map shows the level as a route map instead of through the map's own camera.
  if (RouteMapReader::Read(routeMap_)) {
    mapPainter_.Draw(engine_, screen_.scene(), routeMap_, pixels);
  } else {
    screen_.scene().Draw(engine_, pixels);
  }
  if (!drawInterface_) return;
  screen_.painter().Draw(engine_, pixels, showHelp_, input_.keys().focused());
  adverts_.Draw(pixels);
}

void WindowRunner::Swap() {
  screen_.window().Swap();
  if (firstFrameLogged_) return;
  firstFrameLogged_ = true;
  Log::Write("Window: first frame shown " + std::to_string(ProcessMilliseconds()) +
             " ms after the program started");
}

bool WindowRunner::ToAdvertCard(glm::vec2 at, bool down) {
  const bool advertShowing = AdNetwork::ShowingAny();
  const bool taken = AdvertPainter::TakePointer(at, screen_.pixels(), down);
  if (advertShowing && !AdNetwork::ShowingAny()) input_.Note("ads close");
  return taken;
}

void WindowRunner::TakeRequestedPhoto() {
  if (!Photo::TakeRequest()) return;
  const std::string folder = PhotoFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string name = PhotoName(folder);
  const std::string path = folder + "/" + name;
  // The scene alone: the photo is of the line, not of the controls over it.
  if (!ec &&
      screen_.Screenshot(path, [this] { screen_.scene().Draw(engine_, screen_.pixels()); })) {
    Toast::Show("Photo saved: " + name, 3.0f);
  } else {
    Log::Write("Window: cannot save a photo in " + folder +
               (ec ? ": " + ec.message() : std::string()));
    Toast::Show("The photo could not be saved", 3.0f);
  }
}

bool WindowRunner::Screenshot(const std::string& file) {
  return screen_.Screenshot(file, [this] { DrawFrame(); });
}

}  // namespace ts
