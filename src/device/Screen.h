// The window with everything that draws into it, as the game and the scene viewer both use it:
// the GL window, the 3D renderer, the flat layer with its glyphs and the interface painter, the
// event pump, the real frame clock and screenshots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "device/GlWindow.h"
#include "device/GlyphCache.h"
#include "device/ReferenceHeight.h"
#include "device/SceneRenderer.h"
#include "device/UiPainter.h"
#include "device/UiRenderer.h"
#include "platform/core/Time.h"

union SDL_Event;

namespace ts {

class Screen {
 public:
  // A frame after a stall (a breakpoint, a dragged window) counts as this long at most: as long
  // as the engine lets a game frame be, so a machine that draws slowly still plays in real time.
  static constexpr float kLongestFrame = TimeState::kMaximumDeltaTime;
  // And every frame at least this long: over the shortest step a play script takes (1e-6 s), so a
  // recorded run replays however fast the window drew.
  static constexpr float kShortestFrame = 1e-5f;

  // `who` names the log lines ("Window", "Viewer"). Opens the window and readies the drawing;
  // false with the reason in `error` (no display). A missing font is logged, not fatal.
  bool Open(const WindowSettings& settings, const std::string& who, std::string& error);
  // The same, writing nothing to the log until WriteNotes: the window can open while another
  // thread loads a scene (and logs).
  bool OpenQuietly(const WindowSettings& settings, const std::string& who, std::string& error);
  void WriteNotes();

  // Hands every waiting event to `onEvent`.
  void Pump(const std::function<void(const SDL_Event&)>& onEvent);
  // Real seconds since the last call (the first call: since Open), kShortestFrame to kLongestFrame.
  float NextFrameSeconds();
  // Draws a frame with `draw` (the back buffer is undefined after a swap) and writes it as a PNG.
  bool Screenshot(const std::string& file, const std::function<void()>& draw);

  glm::ivec2 pixels() const { return window_.drawableSize(); }
  float scale() const { return PointScale(static_cast<float>(pixels().y)); }

  GlWindow& window() { return window_; }
  const GlWindow& window() const { return window_; }
  SceneRenderer& scene() { return scene_; }
  UiRenderer& ui() { return ui_; }
  UiPainter& painter() { return painter_; }

 private:
  std::string who_;
  GlWindow window_;
  SceneRenderer scene_;
  UiRenderer ui_;
  GlyphCache glyphs_;
  UiPainter painter_{ui_, glyphs_};
  uint64_t lastFrame_ = 0;
  std::string fontError_;  // for the log, once it may be written
};

}  // namespace ts
