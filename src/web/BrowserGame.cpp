#include "web/BrowserGame.h"

#include <SDL.h>  // the toolchain's: only for the key codes the keyboard controls read
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "app/RouteMapReader.h"
#include "device/GlApi.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Photo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toast.h"
#include "web/BrowserTilt.h"

namespace ts {

namespace {

constexpr const char* kCanvas = "#canvas";
// A frame after a stall (a debugger, a busy phone) counts as this long at most: as long as the
// engine lets a game frame be, so a phone that draws slowly still plays in real time.
constexpr float kLongestFrame = TimeState::kMaximumDeltaTime;
// From this many device pixels to the CSS pixel the canvas has no samples of its own (Open).
constexpr double kDensePixelRatio = 2;
// The samples a pixel of the view drawn at every pixel, as a browser's smoothed canvas has.
constexpr int kViewSamples = 4;

// Writes the store's folder back to the browser's storage; the page calls it when hidden too.
EM_JS(void, ts_web_save_store, (), {
  if (Module.tsSaveStore) Module.tsSaveStore();
});

// Asks the browser to keep the screen on, or lets it sleep again. A lock granted after it was
// let go is released at once; the browser itself drops the lock when the page is hidden.
EM_JS(void, ts_web_keep_screen_on, (int on), {
  Module.tsWakeLockWanted = !!on;
  if (!navigator.wakeLock) return;
  if (!on) {
    if (Module.tsWakeLock) {
      Module.tsWakeLock.release();
      Module.tsWakeLock = null;
      console.log("Browser: the screen may sleep again");
    }
    return;
  }
  navigator.wakeLock.request("screen").then(
      function(lock) {
        if (!Module.tsWakeLockWanted) {
          lock.release();
          return;
        }
        Module.tsWakeLock = lock;
        console.log("Browser: the screen stays on while driving");
      },
      function(e) { console.log("Browser: the screen may sleep (" + e.message + ")"); });
});

// The screen's safe area in CSS pixels (left, top, right, bottom), as the page's env() gives it.
EM_JS(void, ts_web_safe_area, (float* insets), {
  const probe = document.getElementById("safe-area");
  const style = probe ? getComputedStyle(probe) : null;
  const sides = [ "paddingLeft", "paddingTop", "paddingRight", "paddingBottom" ];
  sides.forEach(
      function(side, k) { HEAPF32[(insets >> 2) + k] = style ? parseFloat(style[side]) || 0 : 0; });
});

// True while a phone is held upright: the page asks to turn it, and the game waits meanwhile.
EM_JS(int, ts_web_turned_upright, (),
      { return matchMedia("(orientation: portrait) and (pointer: coarse)").matches ? 1 : 0; });

// Asks the browser for fullscreen of the whole page, or to leave it; the browser may refuse
// (it grants it only during a key press or a tap), which the log says.
EM_JS(void, ts_web_toggle_fullscreen, (), {
  const leaving = document.fullscreenElement;
  const asked = leaving ? document.exitFullscreen() : document.documentElement.requestFullscreen();
  asked.then(
      function() { console.log(leaving ? "Browser: fullscreen off" : "Browser: fullscreen on"); },
      function(e) { console.log("Browser: no fullscreen: " + e.message); });
});

// Hands the canvas as it stands (the scene alone, before the HUD is drawn over it) to the browser
// as a PNG download named `name`.
EM_JS(void, ts_web_download_photo, (const char* name), {
  const file = UTF8ToString(name);
  document.querySelector("#canvas").toBlob(
      function(blob) {
        const link = document.createElement("a");
        link.href = URL.createObjectURL(blob);
        link.download = file;
        link.click();
        setTimeout(
            function() { URL.revokeObjectURL(link.href); }, 10000);
      },
      "image/png");
});

// `{"name":...,"shown":...,"left":...}` of a rectangle given in device pixels, in CSS pixels.
std::string PlacedJson(const std::string& name, bool shown, glm::vec2 min, glm::vec2 max) {
  const float ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
  std::string safeName;
  for (char c : name) safeName += c == '"' || c == '\\' ? '_' : c;
  return "{\"name\":\"" + safeName + "\",\"shown\":" + (shown ? "true" : "false") +
         ",\"left\":" + std::to_string(min.x / ratio) +
         ",\"top\":" + std::to_string(min.y / ratio) +
         ",\"right\":" + std::to_string(max.x / ratio) +
         ",\"bottom\":" + std::to_string(max.y / ratio) + "}";
}

// The SDL key code of a browser key name, or 0 for a key the game does not use.
int KeyCodeOf(const char* key) {
  static const struct {
    const char* name;
    int code;
  } kKeys[] = {
      {"ArrowUp", SDLK_UP},       {"ArrowDown", SDLK_DOWN}, {"ArrowLeft", SDLK_LEFT},
      {"ArrowRight", SDLK_RIGHT}, {" ", SDLK_SPACE},        {"Escape", SDLK_ESCAPE},
      {"Enter", SDLK_RETURN},     {"Tab", SDLK_TAB},
  };
  // Named keys match exactly; otherwise only a single ASCII letter passes, so "A" typed with Shift
  // gives the code of "a", while "F5" and "7" give 0.
  for (const auto& k : kKeys) {
    if (std::strcmp(key, k.name) == 0) return k.code;
  }
  // Letters are their own lower-case character, as in SDL.
  if (key[0] != 0 && key[1] == 0 && std::isalpha(static_cast<unsigned char>(key[0])))
    return std::tolower(static_cast<unsigned char>(key[0]));
  return 0;
}

}  // namespace

BrowserGame* BrowserGame::opened_ = nullptr;

bool BrowserGame::Open(std::string& error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  // A canvas of several samples a pixel makes every pixel of every frame cost several: the
  // stretched view and the interface written into it, and the browser's resolve. From two device
  // pixels to the CSS pixel the interface's stair steps are half a CSS pixel or less, and the view
  // drawn at every pixel is smoothed in a target of its own; on a weak GPU the view is drawn at
  // fewer pixels and never had samples of its own.
  const bool densePixels = emscripten_get_device_pixel_ratio() >= kDensePixelRatio;
  attributes.antialias = !densePixels;
  context_ = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context_ <= 0) {
    error = "this browser has no WebGL2";
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  if (!scene_.Init(error) || !ui_.Init(error)) return false;
  if (densePixels) scene_.SmoothFullView(kViewSamples);
  std::string fontError;
  if (!glyphs_.Init(fontError)) Log::Write("Browser: " + fontError);

  const auto touch = [](int type, const EmscriptenTouchEvent* event, void* self) -> EM_BOOL {
    static_cast<BrowserGame*>(self)->OnTouch(type, *event);
    return EM_TRUE;
  };
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, touch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, touch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, touch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, touch);
  const auto mouse = [](int type, const EmscriptenMouseEvent* event, void* self) -> EM_BOOL {
    static_cast<BrowserGame*>(self)->OnMouse(type, *event);
    return EM_TRUE;
  };
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, mouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, mouse);
  const auto keyboard = [](int type, const EmscriptenKeyboardEvent* event, void* self) -> EM_BOOL {
    return static_cast<BrowserGame*>(self)->OnKey(type, *event) ? EM_TRUE : EM_FALSE;
  };
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, keyboard);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, keyboard);
  emscripten_set_visibilitychange_callback(
      this, EM_TRUE, [](int, const EmscriptenVisibilityChangeEvent* event, void* self) -> EM_BOOL {
        static_cast<BrowserGame*>(self)->OnVisibility(event->hidden);
        return EM_FALSE;
      });
  const auto focus = [](int type, const EmscriptenFocusEvent*, void* self) -> EM_BOOL {
    static_cast<BrowserGame*>(self)->OnFocus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
  };
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, focus);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, focus);
  BrowserTilt::Listen();
  opened_ = this;
  return true;
}

bool BrowserGame::Start(const std::string& scene) {
  if (!engine_.scenes().LoadNow(scene)) return false;
  // Taken after the load, so the time spent loading the scene does not count towards the first
  // frame.
  lastFrame_ = emscripten_get_now();
  // A rate of 0 means requestAnimationFrame, and EM_FALSE makes the call return instead of
  // simulating an endless loop. From here on the browser calls Frame.
  emscripten_set_main_loop_arg([](void* self) { static_cast<BrowserGame*>(self)->Frame(); }, this,
                               0, EM_FALSE);
  return true;
}

void BrowserGame::Frame() {
  const double now = emscripten_get_now();
  const float dt = std::min(kLongestFrame, static_cast<float>((now - lastFrame_) / 1000.0));
  lastFrame_ = now;
  SyncCanvasSize();
  SyncOrientation();
  if (!paused_) {
    keys_.Update(dt);
    if (const std::optional<float> tilt = BrowserTilt::ForwardTilt()) Input::SetTilt(*tilt);
    engine_.Frame(dt);
  }
  SyncWakeLock();
  sound_.Pump(engine_.time().unscaledTime);
  ts_web_save_store();
  if (hidden_) return;
  // An open map shows the level as a route map instead of through the map's own camera.
  if (RouteMapReader::Read(routeMap_)) {
    mapPainter_.Draw(engine_, scene_, routeMap_, pixels_);
  } else {
    // A weak GPU draws the 3D view at fewer pixels; the interface stays sharp. A paused game's
    // frames say nothing of a driving one's, and its picture stands still.
    if (!paused_) scene_.AdaptResolution(dt);
    scene_.Draw(engine_, pixels_);
  }
  if (Photo::TakeRequest()) {
    const std::string name = Photo::FileName(std::time(nullptr));
    ts_web_download_photo(name.c_str());
    Toast::Show("Photo saved: " + name, 3.0f);
  }
  painter_.Draw(engine_, pixels_, showHelp_, keys_.focused());
  adverts_.Draw(pixels_);
  if (firstFrameLogged_) return;
  firstFrameLogged_ = true;
  Log::Write("Browser: first frame shown " + std::to_string(static_cast<long>(now)) +
             " ms after the page started");
}

void BrowserGame::SyncCanvasSize() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  pixelRatio_ = emscripten_get_device_pixel_ratio();
  const glm::ivec2 pixels(static_cast<int>(cssWidth * pixelRatio_ + 0.5),
                          static_cast<int>(cssHeight * pixelRatio_ + 0.5));
  if (pixels != pixels_ && pixels.x > 0 && pixels.y > 0) {
    pixels_ = pixels;
    emscripten_set_canvas_element_size(kCanvas, pixels.x, pixels.y);
  }
  Canvas::SetScreenSize(glm::vec2(pixels_));
  float insets[4] = {0, 0, 0, 0};
  ts_web_safe_area(insets);
  const auto ratio = static_cast<float>(pixelRatio_);
  Canvas::SetSafeArea({insets[0] * ratio, insets[1] * ratio, insets[2] * ratio, insets[3] * ratio});
}

glm::vec2 BrowserGame::ToPixels(long cssX, long cssY) const {
  return glm::vec2(static_cast<float>(cssX), static_cast<float>(cssY)) *
         static_cast<float>(pixelRatio_);
}

void BrowserGame::OnTouch(int type, const EmscriptenTouchEvent& event) {
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) sound_.Unlock();
  for (int i = 0; i < event.numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event.touches[i];
    if (!touch.isChanged) continue;
    const glm::vec2 at = ToPixels(touch.targetX, touch.targetY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (AdvertTakes(at, true)) continue;
      const int id = nextFinger_++;
      fingers_[touch.identifier] = id;
      PointerInput::PointerDown(id, at);
      continue;
    }
    auto it = fingers_.find(touch.identifier);
    if (it == fingers_.end()) {
      // A finger that came down on an advert lifts there too.
      if (type != EMSCRIPTEN_EVENT_TOUCHMOVE) AdvertTakes(at, false);
      continue;
    }
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      PointerInput::PointerMove(it->second, at);
      continue;
    }
    PointerInput::PointerUp(it->second, LiftAt(at));
    fingers_.erase(it);
  }
}

void BrowserGame::OnMouse(int type, const EmscriptenMouseEvent& event) {
  if (event.button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return;
  const glm::vec2 at = ToPixels(event.targetX, event.targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    sound_.Unlock();
    if (AdvertTakes(at, true)) return;
    mouseDown_ = true;
    PointerInput::PointerDown(kMousePointer, at);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && mouseDown_) {
    mouseDown_ = false;
    PointerInput::PointerUp(kMousePointer, LiftAt(at));
    AdvertTakes(at, false);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    AdvertTakes(at, false);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && mouseDown_) {
    PointerInput::PointerMove(kMousePointer, at);
  }
}

bool BrowserGame::AdvertTakes(glm::vec2 at, bool down) {
  return AdvertPainter::TakePointer(at, pixels_, down);
}

glm::vec2 BrowserGame::LiftAt(glm::vec2 at) {
  return AdvertPainter::CardShowing() ? glm::vec2(-1) : at;
}

bool BrowserGame::OnPageKey(const EmscriptenKeyboardEvent& event) {
  const bool altEnter = std::strcmp(event.key, "Enter") == 0 && event.altKey;
  if (std::strcmp(event.key, "F11") == 0 || altEnter) {
    ts_web_toggle_fullscreen();
    return true;
  }
  if (std::strcmp(event.key, "F1") == 0) {
    showHelp_ = !showHelp_;
    return true;
  }
  if (std::strcmp(event.key, "F12") == 0) {
    Photo::Request();
    return true;
  }
  return std::strcmp(event.key, "Escape") == 0 && AdvertPainter::TakeEscape();
}

bool BrowserGame::OnKey(int type, const EmscriptenKeyboardEvent& event) {
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && !event.repeat && OnPageKey(event)) return true;
  const int code = KeyCodeOf(event.key);
  const std::optional<GameKey> game =
      GameKeyNamed(KeyboardControls::KeyOf(code, event.shiftKey ? KMOD_SHIFT : 0));
  if (code == 0 || !game) return false;
  if (type == EMSCRIPTEN_EVENT_KEYUP) {
    keys_.Release(*game);
  } else if (!event.repeat) {
    keys_.Press(*game);
  }
  return true;  // the page neither scrolls nor moves its focus for the game's keys
}

void BrowserGame::SyncOrientation() {
  const bool upright = ts_web_turned_upright() != 0;
  if (upright == upright_) return;
  upright_ = upright;
  Log::Write(upright ? "Browser: the phone is upright; the game waits until it is turned back"
                     : "Browser: the phone is sideways again");
  SyncPause();
}

void BrowserGame::OnVisibility(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  Log::Write(hidden ? "Browser: the page is hidden; the game pauses"
                    : "Browser: the page shows again");
  SyncPause();
}

void BrowserGame::OnFocus(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  Log::Write(focused ? "Browser: the page has the focus again"
                     : "Browser: the page lost the focus; the game pauses");
  SyncPause();
}

void BrowserGame::SyncPause() {
  const bool paused = hidden_ || upright_ || !focused_;
  if (paused == paused_) return;
  paused_ = paused;
  // In the order a phone gives them: the focus goes before the pause, and comes back after it.
  if (paused) {
    engine_.SendFocus(false);
    engine_.SendPause(true);
  } else {
    // The time away is not the game's: its next frame is an ordinary one.
    lastFrame_ = emscripten_get_now();
    engine_.SendPause(false);
    engine_.SendFocus(true);
  }
  Log::Write(paused ? "Browser: the game is paused" : "Browser: the game goes on");
}

void BrowserGame::SyncWakeLock() {
  const Scene* scene = engine_.scenes().activeScene();
  const bool driving = !paused_ && scene != nullptr && scene->name() == "gameplay";
  if (driving == wakeLock_) return;
  wakeLock_ = driving;
  ts_web_keep_screen_on(driving ? 1 : 0);
}

std::string BrowserGame::AdvertPlaces() {
  std::string json = "[";
  const auto add = [&](const std::string& name, const AdvertPainter::Box& box) {
    if (json.size() > 1) json += ",";
    json += PlacedJson(name, true, box.min, box.max);
  };
  const struct {
    const char* name;
    AdSize size;
  } kSizes[] = {{"banner", AdSize::Banner()},
                {"mrec", AdSize::MediumRectangle()},
                {"smart banner", AdSize::SmartBanner()}};
  const struct {
    const char* name;
    BannerPosition place;
  } kPlaces[] = {{"top", BannerPosition::Top},
                 {"bottom", BannerPosition::Bottom},
                 {"top left", BannerPosition::TopLeft},
                 {"top right", BannerPosition::TopRight},
                 {"bottom left", BannerPosition::BottomLeft},
                 {"bottom right", BannerPosition::BottomRight},
                 {"centre", BannerPosition::Center}};
  for (const auto& size : kSizes) {
    for (const auto& place : kPlaces) {
      add(std::string(size.name) + " at the " + place.name,
          AdvertPainter::BannerArea(size.size, place.place, pixels_));
    }
  }
  add("card close", AdvertPainter::CloseControl(pixels_));
  add("card countdown", AdvertPainter::Countdown(pixels_));
  for (const AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen}) {
    const int size = AdvertPainter::CardTitlePixelSize(pixels_);
    const char* title = AdvertPainter::CardTitleText(static_cast<int>(kind));
    add(std::string("card title ") + title,
        AdvertPainter::CardTitle(pixels_, painter_.TextSize(title, size)));
  }
  const int captionSize = AdvertPainter::CardCaptionPixelSize(pixels_);
  add("card caption", AdvertPainter::CardCaption(
                          pixels_, painter_.TextSize(AdvertPainter::kCardCaption, captionSize)));
  return json + "]";
}

}  // namespace ts

// Where every advert's parts would go on the screen as it is now, in CSS pixels, as JSON (see
// BrowserGame::AdvertPlaces); "[]" before the game has opened.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ts_web_adverts() {
  static std::string json;
  json = ts::BrowserGame::opened() != nullptr ? ts::BrowserGame::opened()->AdvertPlaces() : "[]";
  return json.c_str();
}

// Every control of the loaded scenes, shown or not, with its rectangle on the screen in CSS
// pixels, as JSON: how a test sees where the game put them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ts_web_controls() {
  static std::string json;
  json = "[";
  for (ts::Scene* scene : ts::Engine::Current().scenes().loadedScenes()) {
    for (const auto& object : scene->objects()) {
      const auto* rect = object->GetComponent<ts::RectTransform>();
      const bool control = object->GetComponent<ts::Button>() != nullptr ||
                           object->GetComponent<ts::Slider>() != nullptr ||
                           object->GetComponent<ts::Joystick>() != nullptr;
      if (rect == nullptr || !control || rect->canvas() == nullptr) continue;
      const ts::RectTransform::Rect r = rect->ScreenRect();
      if (json.size() > 1) json += ",";
      json += ts::PlacedJson(object->name(), object->activeInHierarchy(), r.min, r.max);
    }
  }
  json += "]";
  return json.c_str();
}
