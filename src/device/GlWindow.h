// The game's window: SDL2 with an OpenGL 3.3 core context. Sizes come in two units: the window's
// (what mouse and touch positions use) and the drawable's pixels (what GL draws, larger on HiDPI
// screens).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

struct SDL_Window;

namespace ts {

struct WindowSettings {
  int width = 1280;
  int height = 720;
  bool vsync = true;
  std::string title = "Trackside";
};

class GlWindow {
 public:
  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Starts SDL's video and opens the window. False with the reason in `error` (no display, no
  // GL 3.3); nothing is left open then. What the log should say of the window (the GL in use, a
  // refused vsync) waits for WriteNotes, so the window can open while another thread logs.
  bool Open(const WindowSettings& settings, std::string& error);
  void WriteNotes();
  // Starts SDL's video alone (Open does it when it has not been): false, with the reason in
  // `error`, when there is no display. X's keyboard set-up switches the process's locale for a
  // moment, so nothing else may run beside this.
  bool StartVideo(std::string& error);

  SDL_Window* sdl() const { return window_; }
  uint32_t id() const;
  glm::ivec2 windowSize() const;
  glm::ivec2 drawableSize() const;
  // Between a window and fullscreen on the desktop's own resolution.
  void ToggleFullscreen();
  void Swap();
  // The pixels drawn so far into the back buffer, top row first, RGB.
  std::vector<uint8_t> ReadPixels(glm::ivec2& size) const;
  // Writes what ReadPixels gives as a PNG file; false when the file cannot be written.
  bool SavePng(const std::string& path) const;

 private:
  void Close();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoStarted_ = false;
  std::vector<std::string> notes_;
};

}  // namespace ts
