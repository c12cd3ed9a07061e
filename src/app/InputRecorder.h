// Writes what the player does as a play script, line by line as it happens: the settings and
// device the run started with, the scene, every frame's step and every pointer, key and notice in
// frame order. `trackside --headless --store :memory: --script FILE` then plays the same run
// again, frame for frame, so a bug report can be a script.
#pragma once

#include <cstdio>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace ts {

class Engine;

class InputRecorder {
 public:
  // Opens `path` for writing (replacing what it held); false with the reason in `error`.
  bool Open(const std::string& path, std::string& error);

  // The opening lines: the device, every stored setting the game knows and, for a run not driven
  // by a script, the ad network as the config set it up (a replayed script starts with none).
  void WriteStart(Engine& engine, bool adsFromConfig);
  // A frame about to be stepped with `dt` on a screen of `pixels`: the step and the screen's size
  // are written when they change.
  void Frame(float dt, glm::vec2 pixels);
  // One command, as a play script spells it.
  void Line(const std::string& line);

  // A number as a script writes it, exact for a float.
  static std::string Number(float value);
  // A word as a script reads it back: quoted where it holds a space, a quote or a comment sign.
  static std::string Word(const std::string& text);

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::string path_;
  float dt_ = 0;  // the step last written; none yet
  glm::vec2 pixels_{0};
  bool failed_ = false;
};

}  // namespace ts
