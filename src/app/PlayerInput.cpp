/*
 * Each event method first notes the event as a text line and then passes it on: pointers to
 * PointerInput, keys to the held-key state, focus and pause to the engine. StepFrame closes the
 * group of events noted since the last frame and advances the game.
 */
#include "app/PlayerInput.h"

#include "app/InputRecorder.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerInput.h"

namespace ts {

void PlayerInput::Pointer(const char* what, int id, glm::vec2 at) {
  Note(std::string("pointer ") + what + " " + std::to_string(id) + " " +
       InputRecorder::Number(at.x) + " " + InputRecorder::Number(at.y));
}

void PlayerInput::PointerDown(int id, glm::vec2 at) {
  Pointer("down", id, at);
  PointerInput::PointerDown(id, at);
}

void PlayerInput::PointerMove(int id, glm::vec2 at) {
  Pointer("move", id, at);
  PointerInput::PointerMove(id, at);
}

void PlayerInput::PointerUp(int id, glm::vec2 at) {
  Pointer("up", id, at);
  PointerInput::PointerUp(id, at);
}

void PlayerInput::KeyDown(GameKey key) {
  Note("key down " + std::string(GameKeyName(key)));
  keys_.Press(key);
}

void PlayerInput::KeyUp(GameKey key) {
  Note("key up " + std::string(GameKeyName(key)));
  keys_.Release(key);
}

void PlayerInput::Focus(bool gained) {
  Note(gained ? "focus gained" : "focus lost");
  engine_.SendFocus(gained);
}

void PlayerInput::Pause(bool paused) {
  Note(paused ? "pause" : "resume");
  engine_.SendPause(paused);
}

void PlayerInput::Note(const std::string& line) {
  if (recorder_ != nullptr) recorder_->Line(line);
}

// The order matters: the recorder gets the frame before the engine runs it, so anything noted
// during the frame lands after it. Keys update before the engine, so the frame already sees their
// effect.
void PlayerInput::StepFrame(float dt) {
  if (recorder_ != nullptr) recorder_->Frame(dt, Canvas::screenSize());
  keys_.Update(dt);
  engine_.Frame(dt);
}

}  // namespace ts
