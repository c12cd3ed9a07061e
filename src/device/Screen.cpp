/*
 * Opens the window, then the renderers that draw into it, and afterwards serves events, frame
 * times and screenshots. Opening holds its messages back: a font problem waits in fontError_ until
 * WriteNotes puts it in the log. lastFrame_ links opening to NextFrameSeconds, which measures from
 * it and moves it on.
 */
#include "device/Screen.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace ts {

bool Screen::Open(const WindowSettings& settings, const std::string& who, std::string& error) {
  const bool opened = OpenQuietly(settings, who, error);
  WriteNotes();
  return opened;
}

bool Screen::OpenQuietly(const WindowSettings& settings, const std::string& who,
                         std::string& error) {
  who_ = who;
  if (!window_.Open(settings, error)) return false;
  if (!scene_.Init(error) || !ui_.Init(error)) return false;
  glyphs_.Init(fontError_);
  lastFrame_ = SDL_GetPerformanceCounter();
  return true;
}

void Screen::WriteNotes() {
  window_.WriteNotes();
  if (!fontError_.empty()) Log::Write(who_ + ": " + fontError_);
  // Emptied so that a second call does not log the same problem again.
  fontError_.clear();
}

void Screen::Pump(const std::function<void(const SDL_Event&)>& onEvent) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) onEvent(event);
}

float Screen::NextFrameSeconds() {
  const Uint64 now = SDL_GetPerformanceCounter();
  const float seconds = static_cast<float>(now - lastFrame_) / SDL_GetPerformanceFrequency();
  // Keeps the unclamped time, so what the clamp cuts from a long frame is dropped, not carried
  // into the next.
  lastFrame_ = now;
  return std::clamp(seconds, kShortestFrame, kLongestFrame);
}

bool Screen::Screenshot(const std::string& file, const std::function<void()>& draw) {
  draw();
  if (!window_.SavePng(file)) {
    Log::Write(who_ + ": cannot write the screenshot " + file);
    return false;
  }
  Log::Write(who_ + ": screenshot " + file);
  return true;
}

}  // namespace ts
