// Runs a parsed play script against the engine: frames of a fixed step, commands between them,
// and expectations that stop the run at the first failure with "FILE:LINE: expected ..., got ...".
// The same runner drives headless tests and, with a frame hook, the windowed game.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "app/PlayScript.h"
#include "app/PlayerInput.h"

namespace ts {

class Engine;
class Component;
class GameObject;

class PlayRunner {
 public:
  PlayRunner(Engine& engine, PlayScript script);

  // Called after every frame (the window draws here); may be empty.
  std::function<void()> afterFrame;
  // Writes a screenshot; empty when there is no window.
  std::function<bool(const std::string& file)> screenshot;
  // The faults of the screen's layout, the keys' help over it when asked, at every screen shape
  // the check knows; empty when the build has no font to measure text with.
  std::function<std::vector<std::string>(bool help)> layout;
  // The window sets the screen's size from its own; `screen` then changes nothing.
  bool screenFollowsWindow = false;

  // Takes the input through `input` (the window's, so its keys and the script's share one state
  // and one recording) instead of the runner's own.
  void UseInput(PlayerInput& input) { input_ = &input; }

  // Runs the whole script. Returns 0 when every command and expectation held, 1 otherwise (the
  // message went to stderr).
  int Run();

  // For callers that keep the game running after the script (the window).
  bool started() const { return started_; }

 private:
  struct Check {
    bool holds;
    std::string got;
    bool error = false;  // the condition cannot be decided (a name with several instances)
  };

  // What the runner does with a command (a row of TS_PLAY_COMMANDS).
  struct Handler {
    bool (PlayRunner::*run)(const PlayCommand& command);
    unsigned flags;
  };
  static const Handler& HandlerOf(PlayCommand::Verb verb);

  bool StartGame(const PlayCommand& command);
  bool LoadScene(const PlayCommand& command, const std::string& name);
  void StepFrame();
  bool RunFor(double seconds);
  bool Fail(const PlayCommand& command, const std::string& message);
  bool NotAvailable(const PlayCommand& command, const std::string& what);
  void DriveByAutopilot();

  // The commands' handlers, named in TS_PLAY_COMMANDS.
  bool LoadNamedScene(const PlayCommand& command);
  bool SetStep(const PlayCommand& command);
  bool RunFrames(const PlayCommand& command);
  bool Wait(const PlayCommand& command);
  bool Until(const PlayCommand& command);
  bool Point(const PlayCommand& command);
  bool Slide(const PlayCommand& command);
  bool PushJoystick(const PlayCommand& command);
  bool Drag(const PlayCommand& command);
  bool Call(const PlayCommand& command);
  bool SetPref(const PlayCommand& command);
  bool DeletePref(const PlayCommand& command);
  bool SetDevice(const PlayCommand& command);
  bool SteerAds(const PlayCommand& command);
  bool SetFocus(const PlayCommand& command);
  bool Pause(const PlayCommand& command);
  bool Resume(const PlayCommand& command);
  bool Activate(const PlayCommand& command);
  bool SetAutopilot(const PlayCommand& command);
  bool Screenshot(const PlayCommand& command);
  bool Print(const PlayCommand& command);
  bool Expect(const PlayCommand& command);
  bool RawPointer(const PlayCommand& command);
  bool Key(const PlayCommand& command);
  bool SetScreen(const PlayCommand& command);
  bool CheckLayout(const PlayCommand& command);

  // The conditions' checks, named in TS_PLAY_CONDITIONS; Evaluate applies `not`.
  Check Evaluate(const PlayCondition& condition);
  Check CheckScene(const PlayCondition& condition);
  Check CheckQuality(const PlayCondition& condition);
  Check CheckActive(const PlayCondition& condition);
  Check CheckText(const PlayCondition& condition);
  Check CheckValue(const PlayCondition& condition);
  Check CheckPref(const PlayCondition& condition);
  Check CheckTimescale(const PlayCondition& condition);
  Check CheckLog(const PlayCondition& condition);
  Check CountLogs(const PlayCondition& condition);
  Check CheckToast(const PlayCondition& condition);
  Check CheckPlaying(const PlayCondition& condition);
  Check CheckAnim(const PlayCondition& condition);
  Check CheckAdvert(const PlayCondition& condition);
  Check CheckBanner(const PlayCondition& condition);
  Check CountAdverts(const PlayCondition& condition);

  Engine& engine_;
  PlayScript script_;
  PlayerInput ownInput_{engine_};
  PlayerInput* input_ = &ownInput_;
  float dt_ = 1.0f / 60.0f;
  bool started_ = false;
  bool autopilot_ = false;
  // The built-in driver's controls, one list per thing it presses, gathered again when the
  // scenes' contents change.
  std::vector<const Component*> controls_[3];
  unsigned long long controlsRevision_ = ~0ull;
  static constexpr int kAutopilotPointer = 99;
  size_t logMark_ = 0;
  size_t startMark_ = 0;  // log lines written before the script started
  // Pointer ids by control path, and the pointers that `down` left down, by operation.
  struct HeldPointer {
    int id;
    glm::vec2 at;
  };
  std::map<std::string, int> pointerIds_;
  std::map<std::string, HeldPointer> held_;
};

}  // namespace ts
