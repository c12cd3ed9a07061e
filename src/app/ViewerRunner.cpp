/*
 * Runs the viewer's window over a scene that is loaded but never stepped. View loads the scene,
 * places the camera and gathers the marks, in that order because the last two read the loaded
 * scenes; then it either takes one screenshot or loops over events, flying, drawing and swapping.
 * The event handlers draw nothing: they change the camera and the flags that the next DrawFrame
 * reads. Open has to succeed before View, which draws through the screen and overlay renderer it
 * readies.
 */
#include "app/ViewerRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/ViewerOverlay.h"
#include "app/WindowRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Shape.h"
#include "platform/spline/SplineControlPoint.h"

namespace ts {

namespace {

// Without a camera the view starts this high over the middle of the scene, looking down at it
// from behind, at least this many metres up.
constexpr float kOverviewHeight = 0.5f;
// Governs small scenes: half the spread passes 20 m only once the spread is over 40 m.
constexpr float kLowestOverview = 20;

const std::vector<KeyboardControls::HelpLine>& ViewerKeys() {
  static const std::vector<KeyboardControls::HelpLine> kKeys = {
      {"Mouse drag", "look round"},    {"W A S D, arrows", "fly forward, left, back, right"},
      {"Q, E", "fly down, up"},        {"Shift", "fly faster"},
      {"Mouse wheel", "flying speed"}, {"G", "show or hide the overlays"},
      {"F11", "fullscreen"},           {"F1", "show or hide these keys"},
      {"Esc", "close the viewer"},
  };
  return kKeys;
}

// Objects that show or mark something: their spread is what the overview has to take in.
bool Marks(const GameObject& object) {
  return object.GetComponent<Shape>() != nullptr || object.GetComponent<Collider>() != nullptr ||
         object.GetComponent<SplineControlPoint>() != nullptr;
}

}  // namespace

ViewerRunner::ViewerRunner(Engine& engine, const Options& options)
    : engine_(engine), options_(options) {}

// The && readies the overlay renderer only after the screen has opened, and `error` comes from
// whichever step failed.
bool ViewerRunner::Open(std::string& error) {
  WindowSettings settings = WindowRunner::SettingsOf(options_);
  settings.title = "Trackside viewer";
  return screen_.Open(settings, "Viewer", error) && overlayRenderer_.Init(error);
}

int ViewerRunner::View(const std::string& scene, const std::string& screenshot) {
  if (!engine_.scenes().LoadNow(scene)) return 1;
  sceneName_ = scene;
  PlaceCamera();
  // The scene never steps, so its marks are gathered once.
  ViewerOverlay::Gather(engine_.scenes().loadedScenes(), overlay_);
  if (!screenshot.empty()) {
    // The result is not used here, so a close request waiting in the queue does not cancel the
    // picture.
    PumpEvents();
    return Screenshot(screenshot) ? 0 : 1;
  }
  // Called only to restart the frame clock, so the time spent loading does not reach FlyByKeys as
  // one long first step.
  screen_.NextFrameSeconds();
  while (PumpEvents()) {
    FlyByKeys(screen_.NextFrameSeconds());
    DrawFrame();
    screen_.window().Swap();
  }
  return 0;
}

void ViewerRunner::PlaceCamera() {
  // Five numbers in the order the status line prints them: eye x, y, z, then yaw and pitch.
  if (const auto& c = options_.camera) {
    camera_.Place({(*c)[0], (*c)[1], (*c)[2]}, (*c)[3], (*c)[4]);
    return;
  }
  if (const Camera* camera = Camera::main()) {
    const Transform* t = camera->gameObject()->transform();
    camera_.Place(t->position(), t->forward());
    return;
  }
  // Until `any` is set, low and high mean nothing; the first object sets both, so the origin does
  // not stretch the box. If nothing is found, both stay zero and the view is of the origin.
  bool any = false;
  glm::vec3 low{0.0f}, high{0.0f};
  for (const Scene* scene : engine_.scenes().loadedScenes()) {
    for (const auto& object : scene->objects()) {
      if (!object->activeInHierarchy() || !Marks(*object)) continue;
      const glm::vec3 at = object->transform()->position();
      low = any ? glm::min(low, at) : at;
      high = any ? glm::max(high, at) : at;
      any = true;
    }
  }
  const glm::vec3 middle = (low + high) * 0.5f;
  const glm::vec3 extent = high - low;
  // A spread of 100 m by 60 m gives 50 m: the eye goes 50 m up and 50 m back, looking down at 45
  // degrees. The minimum also keeps the view direction from being zero when all objects share one
  // spot.
  const float height = std::max(kLowestOverview, kOverviewHeight * std::max(extent.x, extent.z));
  const glm::vec3 eye = middle + glm::vec3(0, height, -height);
  camera_.Place(eye, middle - eye);
}

bool ViewerRunner::PumpEvents() {
  screen_.Pump([this](const SDL_Event& event) { OnEvent(event); });
  return !closed_;
}

void ViewerRunner::OnEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closed_ = true;
      return;
    case SDL_KEYDOWN:
      // Key repeats are dropped, or holding G or F1 would flicker what it toggles.
      if (event.key.repeat == 0) OnKeyDown(event.key.keysym.sym);
      return;
    case SDL_MOUSEMOTION:
      if (event.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)) {
        camera_.Look(
            {static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)});
      }
      return;
    case SDL_MOUSEWHEEL:
      // A flipped wheel reports its turns with the opposite sign, so negating gives the same
      // direction on either setting.
      camera_.Wheel(static_cast<float>(
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y));
      return;
    default:
      return;
  }
}

void ViewerRunner::OnKeyDown(SDL_Keycode code) {
  switch (code) {
    case SDLK_g:
      showOverlay_ = !showOverlay_;
      return;
    case SDLK_F1:
      showHelp_ = !showHelp_;
      return;
    case SDLK_F11:
      screen_.window().ToggleFullscreen();
      return;
    case SDLK_ESCAPE:
      closed_ = true;
      return;
    default:
      return;
  }
}

void ViewerRunner::FlyByKeys(float seconds) {
  // SDL owns this array and updates it as events are pumped, so PumpEvents runs first. Scancodes
  // name key positions, so W A S D keep their place on other keyboard layouts.
  const Uint8* held = SDL_GetKeyboardState(nullptr);
  auto axis = [held](SDL_Scancode plus, SDL_Scancode plus2, SDL_Scancode minus,
                     SDL_Scancode minus2) {
    // Each side counts as 0 or 1: W with Up is still 1, and W with S cancels to 0.
    return static_cast<float>((held[plus] || held[plus2]) - (held[minus] || held[minus2]));
  };
  const glm::vec3 move{axis(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT, SDL_SCANCODE_A, SDL_SCANCODE_LEFT),
                       axis(SDL_SCANCODE_E, SDL_SCANCODE_E, SDL_SCANCODE_Q, SDL_SCANCODE_Q),
                       axis(SDL_SCANCODE_W, SDL_SCANCODE_UP, SDL_SCANCODE_S, SDL_SCANCODE_DOWN)};
  const bool fast = held[SDL_SCANCODE_LSHIFT] || held[SDL_SCANCODE_RSHIFT];
  camera_.Fly(move, seconds, fast);
}

void ViewerRunner::DrawFrame() {
  const glm::ivec2 pixels = screen_.pixels();
  const CameraPose pose = camera_.pose();
  SceneRenderer& scene = screen_.scene();
  UiPainter& painter = screen_.painter();
  scene.Draw(engine_, pixels, &pose);
  // Marks are drawn over the finished scene, while their labels wait for the interface to begin
  // below.
  if (showOverlay_) overlayRenderer_.Draw(overlay_, scene);
  screen_.ui().Begin(pixels);
  const float scale = screen_.scale();
  if (showOverlay_) overlayRenderer_.DrawLabels(overlay_, scene, painter, pixels);
  // The camera as --camera takes it, so a view can be shared or shot again.
  const glm::vec3 eye = camera_.eye();
  // snprintf cuts the line at 199 characters, so a long scene name shortens it and cannot overrun.
  char status[200];
  std::snprintf(status, sizeof status,
                "%s   camera %.0f,%.0f,%.0f,%.0f,%.0f   %.0f m/s   overlays %s   F1 keys",
                sceneName_.c_str(), eye.x, eye.y, eye.z, camera_.yaw(), camera_.pitch(),
                camera_.speed(), showOverlay_ ? "on" : "off");
  painter.Caption(status, glm::vec2(14 * scale), static_cast<int>(16 * scale), {1, 1, 1, 1});
  if (showHelp_) painter.DrawKeys(ViewerKeys(), scale);
  screen_.ui().End();
}

bool ViewerRunner::Screenshot(const std::string& file) {
  return screen_.Screenshot(file, [this] { DrawFrame(); });
}

}  // namespace ts
