#include "app/PlayRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <type_traits>

#include "app/FieldPath.h"
#include "app/InputRecorder.h"
#include "gameplay/GameController.h"
#include "gameplay/PlayerController.h"
#include "platform/ads/AdNetwork.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toast.h"

namespace ts {

namespace {

using Verb = PlayCommand::Verb;
using Kind = PlayCondition::Kind;

constexpr double kNumberTolerance = 1e-4;

// The flags of TS_PLAY_COMMANDS.
constexpr unsigned kNoFlags = 0;
constexpr unsigned kStartsGame = 1;  // the first of these starts the game before it runs
constexpr unsigned kRecorded = 2;    // a recording keeps the line as the script wrote it

bool Compare(double actual, const std::string& op, double expected) {
  if (op == "==") return std::fabs(actual - expected) <= kNumberTolerance;
  if (op == "!=") return std::fabs(actual - expected) > kNumberTolerance;
  if (op == "<") return actual < expected;
  if (op == ">") return actual > expected;
  if (op == "<=") return actual <= expected;
  return actual >= expected;
}

std::string Number(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// A scene named by a number is the scene at that position of the list.
std::string SceneName(const std::string& nameOrIndex) {
  char* end = nullptr;
  const long index = std::strtol(nameOrIndex.c_str(), &end, 10);
  if (nameOrIndex.empty() || *end != '\0') return nameOrIndex;
  const auto& list = SceneManager::BuildList();
  return index >= 0 && index < static_cast<long>(list.size()) ? list[index] : nameOrIndex;
}

// The text a label-like value shows: a string field, or a component's own "text" field.
bool TextOf(const Value& value, std::string& out) {
  if (auto* s = std::get_if<std::string>(&value.data)) {
    out = *s;
    return true;
  }
  if (auto* c = std::get_if<Component*>(&value.data); c && *c && (*c)->classInfo()) {
    if (const FieldInfo* field = (*c)->classInfo()->FindField("text")) {
      return TextOf(field->read(**c), out);
    }
  }
  return false;
}

GameObject* ObjectOf(const Value& value) {
  if (auto* o = std::get_if<GameObject*>(&value.data)) return *o;
  if (auto* c = std::get_if<Component*>(&value.data); c && *c) return (*c)->gameObject();
  return nullptr;
}

// The component of class T that a value names: the component itself or one on the object.
template <class T>
T* ComponentOf(const Value& value) {
  if (auto* c = std::get_if<Component*>(&value.data); c && *c) {
    if (T* typed = dynamic_cast<T*>(*c)) return typed;
  }
  GameObject* object = ObjectOf(value);
  return object ? object->GetComponent<T>() : nullptr;
}

// A script argument against a binding's argument as the scene wrote it.
bool ArgMatches(const WrittenArg& written, const std::string& text) {
  if (const auto* word = std::get_if<std::string>(&written)) return *word == text;
  if (const auto* flag = std::get_if<bool>(&written)) return text == (*flag ? "true" : "false");
  const auto* number = std::get_if<double>(&written);
  if (number == nullptr) return false;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::fabs(v - *number) <= kNumberTolerance;
}

bool Wired(const std::vector<OpBinding>& bindings, const std::string& op, const std::string* arg) {
  for (const OpBinding& b : bindings) {
    if (b.op == op && (arg == nullptr || ArgMatches(b.written, *arg))) return true;
  }
  return false;
}

bool WiredPointer(const GameObject& o, const std::string& op, const std::string* arg) {
  const Slider* slider = o.GetComponent<Slider>();
  if (slider && slider->isActiveAndEnabled() &&
      (Wired(slider->onPointerDown, op, arg) || Wired(slider->onPointerUp, op, arg))) {
    return true;
  }
  const PointerEvents* events = o.GetComponent<PointerEvents>();
  return events && events->isActiveAndEnabled() &&
         (Wired(events->onPointerDown, op, arg) || Wired(events->onPointerUp, op, arg));
}

bool IsShownControl(const GameObject& o, const std::string& op, const std::string* arg) {
  if (o.pendingDestroy() || !o.activeInHierarchy()) return false;
  const Button* button = o.GetComponent<Button>();
  if (button && button->isActiveAndEnabled() && Wired(button->onClick, op, arg)) return true;
  return WiredPointer(o, op, arg);
}

// The first shown control wired to `op` (with that argument when given), in hierarchy order.
GameObject* FindControl(const std::string& op, const std::string* arg) {
  for (Scene* scene : Engine::Current().scenes().loadedScenes()) {
    for (const auto& o : scene->objects()) {
      if (IsShownControl(*o, op, arg)) return o.get();
    }
  }
  return nullptr;
}

// What the built-in driver presses, most urgent first.
const std::string kDriverOps[] = {"Ok", "DoorOpen", "DoorClose"};
constexpr int kDriverOpCount = static_cast<int>(std::size(kDriverOps));
using DriverControls = std::vector<const Component*>[kDriverOpCount];

template <class Widget>
bool PressWired(const Widget& widget, const std::string& op) {
  return Wired(widget.onPointerDown, op, nullptr) || Wired(widget.onPointerUp, op, nullptr);
}

// For each thing the driver presses, the widgets (buttons, sliders, pointer events) wired to it,
// in hierarchy order and, on one object, in the order IsShownControl asks them. A scene's wiring
// is fixed once it is loaded, so each frame only asks these few whether they are shown, with no
// type cast or name compared.
void GatherControls(DriverControls& controls) {
  for (auto& list : controls) list.clear();
  for (Scene* scene : Engine::Current().scenes().loadedScenes()) {
    for (const auto& o : scene->objects()) {
      const Button* button = o->GetComponent<Button>();
      const Slider* slider = o->GetComponent<Slider>();
      const PointerEvents* events = o->GetComponent<PointerEvents>();
      if (!button && !slider && !events) continue;
      for (int i = 0; i < kDriverOpCount; ++i) {
        const std::string& op = kDriverOps[i];
        if (button && Wired(button->onClick, op, nullptr)) controls[i].push_back(button);
        if (slider && PressWired(*slider, op)) controls[i].push_back(slider);
        if (events && PressWired(*events, op)) controls[i].push_back(events);
      }
    }
  }
}

std::string TheLine(std::string_view line) {
  return "the line \"" + std::string(line) + "\"";
}

// Components go only with their object, and a scene drops its destroyed objects (changing its
// contents) only after they were marked, so a gathered widget is either live or marked.
GameObject* FirstShown(const std::vector<const Component*>& controls) {
  for (const Component* widget : controls) {
    GameObject* o = widget->gameObject();
    if (!o->pendingDestroy() && widget->isActiveAndEnabled()) return o;
  }
  return nullptr;
}

}  // namespace

PlayRunner::PlayRunner(Engine& engine, PlayScript script)
    : engine_(engine), script_(std::move(script)) {}

int PlayRunner::Run() {
  logMark_ = Log::Dropped() + Log::Lines().size();
  startMark_ = logMark_;
  // A script sees an advert only where it asks for one.
  AdNetwork::StartScripted();
  if (InputRecorder* recorder = input_->recorder()) recorder->WriteStart(engine_, false);
  for (const PlayCommand& command : script_.commands) {
    const Handler& handler = HandlerOf(command.verb);
    if (!started_ && (handler.flags & kStartsGame) && !StartGame(command)) return 1;
    if (handler.flags & kRecorded) input_->Note(command.source);
    if (!(this->*handler.run)(command)) return 1;
  }
  return 0;
}

// In the order of the verbs, so a verb finds its row by its number.
const PlayRunner::Handler& PlayRunner::HandlerOf(PlayCommand::Verb verb) {
  static const Handler kHandlers[] = {
#define TS_COMMAND_HANDLER(verb, usage, fewest, most, read, run, flags) {&PlayRunner::run, flags},
      TS_PLAY_COMMANDS(TS_COMMAND_HANDLER)
#undef TS_COMMAND_HANDLER
  };
  return kHandlers[static_cast<size_t>(verb)];
}

bool PlayRunner::StartGame(const PlayCommand& command) {
  started_ = true;
  // `scene NAME` as the first frame command says where to start; it loads as the command runs.
  if (command.verb == Verb::Scene) return true;
  const std::string& first = SceneManager::BuildList().front();
  input_->Note("scene " + InputRecorder::Word(first));
  return LoadScene(command, first);
}

bool PlayRunner::LoadScene(const PlayCommand& command, const std::string& name) {
  if (engine_.scenes().LoadNow(SceneName(name))) return true;
  return Fail(command, "cannot load scene \"" + name + "\" (see the log above)");
}

bool PlayRunner::LoadNamedScene(const PlayCommand& command) {
  return LoadScene(command, command.args[0]);
}

bool PlayRunner::SetStep(const PlayCommand& command) {
  dt_ = static_cast<float>(command.seconds);
  return true;
}

bool PlayRunner::RunFrames(const PlayCommand& command) {
  for (long i = std::stol(command.args[0]); i > 0; --i) StepFrame();
  return true;
}

bool PlayRunner::Wait(const PlayCommand& command) {
  return RunFor(command.seconds);
}

bool PlayRunner::DeletePref(const PlayCommand& command) {
  Prefs::DeleteKey(command.args[0]);
  return true;
}

bool PlayRunner::SetFocus(const PlayCommand& command) {
  input_->Focus(command.args[0] == "gained");
  return true;
}

bool PlayRunner::Pause(const PlayCommand&) {
  input_->Pause(true);
  return true;
}

bool PlayRunner::Resume(const PlayCommand&) {
  input_->Pause(false);
  return true;
}

bool PlayRunner::Expect(const PlayCommand& command) {
  const Check check = Evaluate(*command.condition);
  return check.holds ||
         Fail(command, "expected " + command.condition->source + ", got " + check.got);
}

bool PlayRunner::Screenshot(const PlayCommand& command) {
  if (!screenshot) return NotAvailable(command, "screenshot (window runs only)");
  return screenshot(command.args[0]) || Fail(command, "could not write " + command.args[0]);
}

bool PlayRunner::SetAutopilot(const PlayCommand& command) {
  autopilot_ = command.args[0] == "on";
  return true;
}

void PlayRunner::StepFrame() {
  if (autopilot_) DriveByAutopilot();
  input_->StepFrame(dt_);
  if (afterFrame) afterFrame();
}

bool PlayRunner::RunFor(double seconds) {
  // Counted in whole frames so the same script runs the same number of frames every time.
  const long frames = std::lround(seconds / dt_);
  for (long i = 0; i < frames; ++i) StepFrame();
  return true;
}

bool PlayRunner::Until(const PlayCommand& command) {
  const long limit = std::lround(command.seconds / dt_);
  for (long frame = 0;; ++frame) {
    const Check check = Evaluate(*command.condition);
    if (check.holds) return true;
    // Waiting cannot make an ambiguous name single.
    if (check.error) {
      return Fail(command, "expected " + command.condition->source + ", got " + check.got);
    }
    if (frame >= limit) {
      return Fail(command, "expected " + command.condition->source + " within " +
                               Number(command.seconds) + " s, got " + check.got);
    }
    StepFrame();
  }
}

bool PlayRunner::Call(const PlayCommand& command) {
  const std::string& name = command.args[0];
  const size_t dot = name.rfind('.');
  const std::string opName = name.substr(dot + 1);
  InstanceLookup lookup = FindInstance(name.substr(0, dot));
  if (lookup.component == nullptr)
    return Fail(command, "cannot call " + name + ": " + lookup.missing);
  const OpInfo* op = lookup.info->FindOp(opName);
  if (op == nullptr)
    return Fail(command, lookup.info->name + " has no operation \"" + opName + "\"");
  OpArg arg;
  const std::string text = command.args.size() > 1 ? command.args[1] : "";
  if (!ParseArg(op->arg, text, arg)) {
    return Fail(command, name + " takes " + ArgKindName(op->arg) + ", got \"" + text + "\"");
  }
  op->call(*lookup.component, arg);
  return true;
}

// Presses go through the pointer routing at the control's centre, so whatever is drawn over the
// control there gets them instead, as it would for a player.
bool PlayRunner::Point(const PlayCommand& command) {
  const std::string& op = command.args[0];
  const std::string* arg = command.args.size() > 1 ? &command.args[1] : nullptr;
  if (command.verb == Verb::Up) {
    // The pointer that went down is let go where it went down, even if its control is hidden now.
    auto held = held_.find(op);
    if (held != held_.end()) {
      const HeldPointer pointer = held->second;
      held_.erase(held);
      input_->PointerUp(pointer.id, pointer.at);
      return true;
    }
  }
  GameObject* control = FindControl(op, arg);
  if (control == nullptr) {
    return Fail(command, "no active control wired to " + op + (arg ? " " + *arg : ""));
  }
  const RectTransform* rect = control->GetComponent<RectTransform>();
  if (rect == nullptr) {
    return Fail(command, "the control \"" + control->path() + "\" wired to " + op +
                             " has no RectTransform, so no place on the screen");
  }
  const glm::vec2 at = rect->ScreenRect().center();
  // One pointer per control, so a held brake and a dragged lever are two fingers.
  const int id = pointerIds_.try_emplace(control->path(), static_cast<int>(pointerIds_.size()) + 1)
                     .first->second;
  if (command.verb != Verb::Up) input_->PointerDown(id, at);
  if (command.verb == Verb::Down) held_[op] = {id, at};
  if (command.verb != Verb::Down) input_->PointerUp(id, at);
  return true;
}

// The built-in driver: does what a player does to finish a level, one control at a time through
// the pointer routing, and otherwise keeps the speed lever forward. Stations stop the train by
// themselves; the junction lever stays on the main line; the completion panel ends its work.
void PlayRunner::DriveByAutopilot() {
  const GameController* level = GameController::inst;
  if (level == nullptr || level->gameObject() == nullptr) return;
  static_assert(kDriverOpCount == std::extent_v<decltype(controls_)>);
  if (controlsRevision_ != Scene::contentsRevision()) {
    GatherControls(controls_);
    controlsRevision_ = Scene::contentsRevision();
  }
  for (const auto& controls : controls_) {
    const GameObject* control = FirstShown(controls);
    const RectTransform* rect = control ? control->GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr) continue;
    const glm::vec2 at = rect->ScreenRect().center();
    PointerInput::PointerDown(kAutopilotPointer, at);
    PointerInput::PointerUp(kAutopilotPointer, at);
    return;
  }
  Slider* lever = level->raceslider;
  const bool stopped = PlayerController::instance != nullptr && PlayerController::instance->stopper;
  if (lever != nullptr && lever->isActiveAndEnabled() && !stopped &&
      lever->value() < lever->maxValue) {
    lever->Drag(lever->maxValue);
  }
}

// For tools that read a run's figures (the level sweep): one line on the standard output.
bool PlayRunner::Print(const PlayCommand& command) {
  const std::string& name = command.args[0];
  const Resolved r = ResolveField(name);
  if (!r.found()) return Fail(command, "cannot print " + name + ": " + r.missing);
  std::cout << "print " << name << " = " << r.value.Describe() << std::endl;
  return true;
}

bool PlayRunner::Slide(const PlayCommand& command) {
  const std::string& name = command.args[0];
  Resolved r = ResolveField(name);
  if (!r.found()) return Fail(command, "cannot slide " + name + ": " + r.missing);
  Slider* slider = ComponentOf<Slider>(r.value);
  if (slider == nullptr)
    return Fail(command, name + " is " + r.value.Describe() + ", not a slider");
  if (!slider->isActiveAndEnabled()) return Fail(command, "the slider " + name + " is not shown");
  // A slider that is not interactable ignores the drag, as it would a player's.
  slider->Drag(std::stof(command.args[1]));
  return true;
}

bool PlayRunner::PushJoystick(const PlayCommand& command) {
  Joystick* stick = Joystick::First();
  if (stick == nullptr) return Fail(command, "no joystick is shown");
  // The stick stays where the script leaves it, as under a finger held still; 0 0 lets go.
  stick->SetAxes(std::stof(command.args[0]), std::stof(command.args[1]));
  return true;
}

// One finger from the first point to the second, moving a little every frame, so whatever
// reads touches sees a drag that lasts kDragFrames frames; it lifts after the last move.
bool PlayRunner::Drag(const PlayCommand& command) {
  constexpr int kDragFrames = 10;
  constexpr int kDragPointer = 1000;  // apart from the ids of the controls' pointers
  const glm::vec2 from{std::stof(command.args[0]), std::stof(command.args[1])};
  const glm::vec2 to{std::stof(command.args[2]), std::stof(command.args[3])};
  input_->PointerDown(kDragPointer, from);
  StepFrame();
  for (int i = 1; i <= kDragFrames; ++i) {
    input_->PointerMove(kDragPointer, from + (to - from) * (static_cast<float>(i) / kDragFrames));
    StepFrame();
  }
  input_->PointerUp(kDragPointer, to);
  return true;
}

// A pointer exactly as the window saw it: down, moved or lifted at a screen position.
bool PlayRunner::RawPointer(const PlayCommand& command) {
  const int id = std::stoi(command.args[1]);
  const glm::vec2 at{std::stof(command.args[2]), std::stof(command.args[3])};
  const std::string& what = command.args[0];
  if (what == "down") {
    input_->PointerDown(id, at);
  } else if (what == "move") {
    input_->PointerMove(id, at);
  } else {
    input_->PointerUp(id, at);
  }
  return true;
}

bool PlayRunner::Key(const PlayCommand& command) {
  const GameKey key = *GameKeyNamed(command.args[1]);
  if (command.args[0] == "down") {
    input_->KeyDown(key);
  } else {
    input_->KeyUp(key);
  }
  return true;
}

bool PlayRunner::SetScreen(const PlayCommand& command) {
  if (screenFollowsWindow) return true;
  Canvas::SetScreenSize({std::stof(command.args[0]), std::stof(command.args[1])});
  return true;
}

// A path names an object even while it is inactive (the point of activating it); a name with a
// dot is a field that holds an object, resolved as conditions resolve it.
bool PlayRunner::Activate(const PlayCommand& command) {
  const std::string& name = command.args[0];
  GameObject* object = nullptr;
  if (name.find('.') != std::string::npos) {
    Resolved r = ResolveField(name);
    if (!r.found()) return Fail(command, "cannot activate " + name + ": " + r.missing);
    object = ObjectOf(r.value);
    if (object == nullptr)
      return Fail(command, name + " is " + r.value.Describe() + ", not an object");
  } else {
    for (Scene* scene : engine_.scenes().loadedScenes()) {
      if (object == nullptr) object = scene->FindPath(name);
    }
    if (object == nullptr) return Fail(command, "no object \"" + name + "\" in the loaded scenes");
  }
  object->SetActive(command.args[1] == "true");
  return true;
}

bool PlayRunner::SetPref(const PlayCommand& command) {
  const std::string& type = command.args[0];
  const std::string& key = command.args[1];
  const std::string& value = command.args[2];
  if (type == "int") {
    Prefs::SetInt(key, std::stoi(value));
  } else if (type == "float") {
    Prefs::SetFloat(key, std::stof(value));
  } else {
    Prefs::SetString(key, value);
  }
  return true;
}

bool PlayRunner::SetDevice(const PlayCommand& command) {
  if (command.args[0] == "memory") {
    engine_.device().systemMemoryMB = std::stoi(command.args[1]);
    return true;
  }
  ParseDevicePlatform(command.args[1], engine_.device().platform);
  return true;
}

PlayRunner::Check PlayRunner::Evaluate(const PlayCondition& condition) {
  using Checker = Check (PlayRunner::*)(const PlayCondition&);
  // In the order of the kinds, so a kind finds its check by its number.
  static const Checker kChecks[] = {
#define TS_CONDITION_CHECK(kind, usage, fewest, most, read, check) &PlayRunner::check,
      TS_PLAY_CONDITIONS(TS_CONDITION_CHECK)
#undef TS_CONDITION_CHECK
  };
  Check check = (this->*kChecks[static_cast<size_t>(condition.kind)])(condition);
  if (condition.negated && !check.error) check.holds = !check.holds;
  return check;
}

PlayRunner::Check PlayRunner::CheckScene(const PlayCondition& condition) {
  Scene* scene = engine_.scenes().activeScene();
  const std::string running = scene ? scene->name() : "no scene";
  return {scene && scene->name() == SceneName(condition.subject), "scene " + running};
}

PlayRunner::Check PlayRunner::CheckQuality(const PlayCondition& condition) {
  const int level = QualitySettings::GetQualityLevel();
  return {std::to_string(level) == condition.literal,
          "quality " + std::to_string(level) + " (" + QualitySettings::Name(level) + ")"};
}

PlayRunner::Check PlayRunner::CheckTimescale(const PlayCondition& condition) {
  const double scale = engine_.time().timeScale;
  return {Compare(scale, condition.compare, std::stod(condition.literal)),
          "timescale " + Number(scale)};
}

PlayRunner::Check PlayRunner::CheckText(const PlayCondition& condition) {
  Resolved r = ResolveField(condition.subject);
  if (!r.found()) return {false, r.missing, r.ambiguous};
  std::string text;
  if (!TextOf(r.value, text)) return {false, r.value.Describe() + ", which shows no text"};
  return {text == condition.literal, "\"" + text + "\""};
}

// `active` and `inactive`.
PlayRunner::Check PlayRunner::CheckActive(const PlayCondition& condition) {
  Resolved r = ResolveField(condition.subject);
  if (!r.found()) return {false, r.missing, r.ambiguous};
  GameObject* object = ObjectOf(r.value);
  if (object == nullptr) return {false, r.value.Describe() + ", which is not an object"};
  const bool active = object->activeInHierarchy();
  return {active == (condition.kind == Kind::Active), active ? "active" : "inactive"};
}

// A typed stored value, or with no type (`pref KEY missing`) whether the key is stored at all.
PlayRunner::Check PlayRunner::CheckPref(const PlayCondition& condition) {
  const std::string& key = condition.subject;
  if (condition.prefType.empty()) {
    return {!Prefs::HasKey(key), Prefs::HasKey(key) ? "present" : "missing"};
  }
  if (condition.prefType == "int") {
    const int v = Prefs::GetInt(key);
    return {v == std::stoi(condition.literal), std::to_string(v)};
  }
  if (condition.prefType == "float") {
    const float v = Prefs::GetFloat(key);
    return {Compare(v, "==", std::stod(condition.literal)), Number(v)};
  }
  const std::string v = Prefs::GetString(key);
  return {v == condition.literal, "\"" + v + "\""};
}

PlayRunner::Check PlayRunner::CheckPlaying(const PlayCondition& condition) {
  Resolved r = ResolveField(condition.subject);
  if (!r.found()) return {false, r.missing};
  const AudioSource* source = ComponentOf<AudioSource>(r.value);
  if (source == nullptr) return {false, r.value.Describe() + ", which is not an audio source"};
  return {source->isPlaying(), source->isPlaying() ? "playing" : "not playing"};
}

PlayRunner::Check PlayRunner::CheckAnim(const PlayCondition& condition) {
  Resolved r = ResolveField(condition.subject);
  if (!r.found()) return {false, r.missing};
  const Animator* animator = ComponentOf<Animator>(r.value);
  if (animator == nullptr) return {false, r.value.Describe() + ", which has no Animator"};
  const bool set = animator->GetBool(condition.animParam);
  return {set == (condition.literal == "true"),
          condition.animParam + " " + (set ? "true" : "false")};
}

PlayRunner::Check PlayRunner::CheckToast(const PlayCondition& condition) {
  return {
      Toast::IsShowing(condition.subject),
      Toast::Showing().empty() ? "no toast" : "the toast \"" + Toast::Showing().back().text + "\""};
}

// The right-hand side of `value`: a literal number or boolean, or the value another name holds.
PlayRunner::Check PlayRunner::CheckValue(const PlayCondition& condition) {
  Resolved r = ResolveField(condition.subject);
  if (!r.found()) return {false, r.missing, r.ambiguous};
  Value expected;
  std::string got = r.value.Describe();
  if (condition.literalIsName) {
    Resolved other = ResolveField(condition.literal);
    if (!other.found()) return {false, other.missing, other.ambiguous};
    expected = other.value;
    got += " against " + other.value.Describe();
  } else if (condition.literal == "true" || condition.literal == "false") {
    expected.data = condition.literal == "true";
  } else {
    expected.data = std::stod(condition.literal);
  }
  const bool* b = std::get_if<bool>(&r.value.data);
  const bool* wantB = std::get_if<bool>(&expected.data);
  if (b != nullptr && wantB != nullptr) {
    const bool equal = *b == *wantB;
    return {condition.compare == "!=" ? !equal : equal, got};
  }
  const double* d = std::get_if<double>(&r.value.data);
  const double* wantD = std::get_if<double>(&expected.data);
  if (d == nullptr || wantD == nullptr) return {false, got};
  return {Compare(*d, condition.compare, *wantD), got};
}

// Every line since the script started counts, whatever `log` expectations consumed.
PlayRunner::Check PlayRunner::CountLogs(const PlayCondition& condition) {
  const auto& lines = Log::Lines();
  const size_t dropped = Log::Dropped();
  long count = 0;
  for (size_t i = startMark_ > dropped ? startMark_ - dropped : 0; i < lines.size(); ++i) {
    if (lines[i].find(condition.subject) != std::string::npos) ++count;
  }
  return {Compare(static_cast<double>(count), condition.compare, std::stod(condition.literal)),
          std::to_string(count) + " lines"};
}

// `log` and `nolog`.
PlayRunner::Check PlayRunner::CheckLog(const PlayCondition& condition) {
  const bool wanted = condition.kind == Kind::Log;
  const auto& lines = Log::Lines();
  // The mark counts lines since the start, including those the log no longer keeps.
  const size_t dropped = Log::Dropped();
  for (size_t i = logMark_ > dropped ? logMark_ - dropped : 0; i < lines.size(); ++i) {
    if (lines[i].find(condition.subject) == std::string::npos) continue;
    if (!wanted) return {false, TheLine(lines[i])};
    // A matched expectation consumes the log up to its line, so a run of `log` expectations
    // checks that the lines came in that order.
    if (!condition.negated) logMark_ = dropped + i + 1;
    return {true, TheLine(lines[i])};
  }
  return {!wanted, "no such line"};
}

// Steers the simulated ad network: fill by kind or by unit, the load delay, whether rewarded
// videos are watched to the end, and the player closing the advert on show.
bool PlayRunner::SteerAds(const PlayCommand& command) {
  const std::string& what = command.args[0];
  if (what == "close") {
    AdNetwork::CloseShowing();
  } else if (what == "delay") {
    AdNetwork::SetDelay(command.seconds);
  } else if (what == "unit") {
    AdNetwork::SetUnitFill(command.args[1], command.args[2] == "ok");
  } else if (command.args[1] == "complete" || command.args[1] == "skip") {
    AdNetwork::SetRewardedCompletes(command.args[1] == "complete");
  } else {
    AdKind kind;
    ParseAdKind(what, kind);
    // `none` takes back what is loaded too; `fail` only stops new adverts coming.
    AdNetwork::SetKindFill(kind, command.args[1] == "ready", command.args[1] == "none");
  }
  return true;
}

PlayRunner::Check PlayRunner::CheckAdvert(const PlayCondition& condition) {
  AdKind kind;
  ParseAdKind(condition.subject, kind);
  const std::string got =
      AdNetwork::ShowingAny() ? "an advert of " + AdNetwork::showingUnit() : "no advert";
  return {AdNetwork::Showing(kind), got};
}

PlayRunner::Check PlayRunner::CheckBanner(const PlayCondition& condition) {
  const AdKind kind = condition.subject == "mrec" ? AdKind::MediumRectangle : AdKind::Banner;
  const bool visible = AdNetwork::BannerVisible(kind);
  return {visible, visible ? "visible" : "not visible"};
}

// `loads` and `shown`.
PlayRunner::Check PlayRunner::CountAdverts(const PlayCondition& condition) {
  const int count = condition.kind == Kind::Loads ? AdNetwork::Loads(condition.subject)
                                                  : AdNetwork::Shown(condition.subject);
  return {Compare(count, condition.compare, std::stod(condition.literal)), std::to_string(count)};
}

bool PlayRunner::Fail(const PlayCommand& command, const std::string& message) {
  // What was expected and what was there may hold text from the script or the game: escaped.
  const std::string shown =
      EscapeControls(script_.file + ":" + std::to_string(command.line) + ": " + message);
  std::fprintf(stderr, "%s\n", shown.c_str());
  return false;
}

// Every fault on a line of its own, so a report names each element, panel and screen shape; each
// line escaped as any failure is, since it quotes the game's texts.
bool PlayRunner::CheckLayout(const PlayCommand& command) {
  if (!layout) return NotAvailable(command, "layout (it measures text with the window's font)");
  const std::vector<std::string> faults = layout(command.args.size() == 2);
  if (faults.empty()) return true;
  Fail(command, "layout of " + command.args[0] + ": " + std::to_string(faults.size()) +
                    (faults.size() == 1 ? " fault" : " faults"));
  for (const std::string& fault : faults) {
    std::fprintf(stderr, "  %s\n", EscapeControls(fault).c_str());
  }
  return false;
}

bool PlayRunner::NotAvailable(const PlayCommand& command, const std::string& what) {
  return Fail(command, what + " is not available in this build yet");
}

}  // namespace ts
