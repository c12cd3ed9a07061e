#include "device/GlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "device/GlApi.h"
#include "device/PngWriter.h"
#include "platform/core/Log.h"

namespace ts {

namespace {

// The game reads keys, never typed text, so X's input method needs no compose table; reading the
// locale's (half a megabyte of rules, parsed as the video starts) was a tenth of the time to the
// first frame. Only while the video starts, and only where the player names no table of their
// own.
class NoComposeTable {
 public:
  NoComposeTable() : set_(std::getenv(kVariable) == nullptr) {
    if (set_) setenv(kVariable, "/dev/null", 0);
  }
  ~NoComposeTable() {
    if (set_) unsetenv(kVariable);
  }
  NoComposeTable(const NoComposeTable&) = delete;
  NoComposeTable& operator=(const NoComposeTable&) = delete;

 private:
  static constexpr const char* kVariable = "XCOMPOSEFILE";
  bool set_;
};

bool StartSdlVideo() {
  const NoComposeTable noCompose;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

GlWindow::~GlWindow() {
  Close();
}

bool GlWindow::StartVideo(std::string& error) {
  if (videoStarted_) return true;
  // The program is one window with one game; SDL's own quit-on-signal handling stays, so Ctrl+C
  // in the terminal closes the game as a window close would.
  if (!StartSdlVideo()) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  return true;
}

bool GlWindow::Open(const WindowSettings& settings, std::string& error) {
  if (!StartVideo(error)) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.width, settings.height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    error = std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError();
    Close();
    return false;
  }
  if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0) {
    notes_.push_back(std::string("Window: the driver refused to ") +
                     (settings.vsync ? "enable" : "disable") + " vsync (" + SDL_GetError() +
                     "); going on without");
  }
  notes_.push_back(std::string("Window: OpenGL ") +
                   reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

void GlWindow::WriteNotes() {
  for (const std::string& note : notes_) Log::Write(note);
  notes_.clear();
}

uint32_t GlWindow::id() const {
  return SDL_GetWindowID(window_);
}

glm::ivec2 GlWindow::windowSize() const {
  glm::ivec2 size{0};
  SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

glm::ivec2 GlWindow::drawableSize() const {
  glm::ivec2 size{0};
  SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

void GlWindow::ToggleFullscreen() {
  // The desktop flag includes the bit of plain fullscreen, so either kind counts as full here.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    Log::Write(std::string("Window: cannot change fullscreen: ") + SDL_GetError());
  }
}

void GlWindow::Swap() {
  SDL_GL_SwapWindow(window_);
}

bool GlWindow::SavePng(const std::string& path) const {
  glm::ivec2 size;
  const std::vector<uint8_t> pixels = ReadPixels(size);
  return PngWriter::Write(path, size.x, size.y, pixels);
}

std::vector<uint8_t> GlWindow::ReadPixels(glm::ivec2& size) const {
  size = drawableSize();
  const size_t stride = static_cast<size_t>(size.x) * 3;
  std::vector<uint8_t> bottomUp(stride * size.y);
  // GL pads rows to 4 bytes by default: a width of 1366 takes 4098 bytes a row, which would be
  // written as 4100 and overrun the tightly sized buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL counts rows from the bottom; pictures start at the top.
  std::vector<uint8_t> rows(bottomUp.size());
  for (int y = 0; y < size.y; ++y) {
    std::copy_n(bottomUp.begin() + (size.y - 1 - y) * stride, stride, rows.begin() + y * stride);
  }
  return rows;
}

void GlWindow::Close() {
  // The context goes before the window it was made for. The members are reset below, so the
  // destructor's second Close after a failed Open does nothing.
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  context_ = nullptr;
  window_ = nullptr;
  videoStarted_ = false;
}

}  // namespace ts
