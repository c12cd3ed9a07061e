// Everything the player does, as the game takes it: pointers at screen positions, the game's keys,
// the window's focus and the app going to the background, and the frames they fall between. The
// window and play scripts both hand their input in here, so a key in the window and a key in a
// script take one path, and a recording sees all of it in frame order.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "app/GameKeys.h"

namespace ts {

class Engine;
class InputRecorder;

class PlayerInput {
 public:
  explicit PlayerInput(Engine& engine) : engine_(engine) {}

  // Everything from now on is also written to `recorder` (null: no longer).
  void Record(InputRecorder* recorder) { recorder_ = recorder; }
  InputRecorder* recorder() const { return recorder_; }

  void PointerDown(int id, glm::vec2 at);
  void PointerMove(int id, glm::vec2 at);
  void PointerUp(int id, glm::vec2 at);
  // A key went down (repeats of a held key are not passed in) or came up.
  void KeyDown(GameKey key);
  void KeyUp(GameKey key);
  void Focus(bool gained);
  void Pause(bool paused);
  // Something else that changed the game outside the frame, as a script line (an advert the
  // player closed, a script's own command), for the recording only.
  void Note(const std::string& line);

  // Held keys work their levers by `dt`, then the engine steps one frame of `dt`.
  void StepFrame(float dt);

  GameKeys& keys() { return keys_; }

 private:
  void Pointer(const char* what, int id, glm::vec2 at);

  Engine& engine_;
  GameKeys keys_;
  InputRecorder* recorder_ = nullptr;
};

}  // namespace ts
