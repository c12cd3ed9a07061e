/*
 * All output passes through Line, which appends one command and flushes it. Open has to come
 * first, because Line drops its text while there is no file. WriteStart puts down the state the
 * run began with, so it belongs ahead of the first Frame. Frame remembers the step and screen size
 * it last wrote and repeats them only on a change.
 */
#include "app/InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "app/StateDigest.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace ts {

namespace {

// The key goes through Word as well, so a name with a space stays one word of the line.
std::string StoredLine(const std::string& key, keys::ValueType type) {
  const std::string name = InputRecorder::Word(key);
  switch (type) {
    case keys::ValueType::Int:
      return "set int " + name + " " + std::to_string(Prefs::GetInt(key));
    case keys::ValueType::Float:
      return "set float " + name + " " + InputRecorder::Number(Prefs::GetFloat(key));
    case keys::ValueType::String:
      break;
  }
  // A script line cannot hold a line break, so such a value stays out of the replay.
  const std::string value = Prefs::GetString(key);
  if (value.find_first_of("\r\n") != std::string::npos) {
    return "# the stored " + name + " holds a line break and is left out";
  }
  return "set string " + name + " " + InputRecorder::Word(value);
}

}  // namespace

bool InputRecorder::Open(const std::string& path, std::string& error) {
  file_.reset(std::fopen(path.c_str(), "w"));
  if (!file_) {
    error = "cannot write the recording " + path + ": " + std::strerror(errno);
    return false;
  }
  // Set before the first Line, whose failure message names this path.
  path_ = path;
  Line("# Recorded by trackside --record; replay with");
  Line("#   trackside --headless --store :memory: --script " + path);
  return true;
}

void InputRecorder::WriteStart(Engine& engine, bool adsFromConfig) {
  Line("device memory " + std::to_string(engine.device().systemMemoryMB));
  Line(std::string("device platform ") + DevicePlatformName(engine.device().platform));
  ForEachKnownKey([this](const std::string& key, keys::ValueType type) {
    // A key with nothing stored is skipped, so the replay does not store a default as if it had
    // been set.
    if (Prefs::HasKey(key)) Line(StoredLine(key, type));
  });
  if (!adsFromConfig) return;
  for (const char* kind : {"interstitial", "rewarded", "banner", "mrec", "appopen"}) {
    Line(std::string("ads ") + kind + " ready");
  }
  for (const auto& [unit, fills] : AdNetwork::settings().fill) {
    Line("ads unit " + Word(unit) + (fills ? " ok" : " fail"));
  }
  Line("ads delay " + Number(static_cast<float>(AdNetwork::settings().delay)));
}

void InputRecorder::Frame(float dt, glm::vec2 pixels) {
  if (pixels != pixels_) {
    pixels_ = pixels;
    Line("screen " + Number(pixels.x) + " " + Number(pixels.y));
  }
  // The comparison is exact. As dt_ starts at 0, steps of 0.02, 0.02 and 0.03 write a "dt" line
  // before the first and third frames only.
  if (dt != dt_) {
    dt_ = dt;
    Line("dt " + Number(dt));
  }
  Line("frames 1");
}

void InputRecorder::Line(const std::string& line) {
  if (!file_ || failed_) return;
  // Flushed line by line, so a crash keeps everything up to the frame it happened in.
  if (std::fputs(line.c_str(), file_.get()) < 0 || std::fputc('\n', file_.get()) < 0 ||
      std::fflush(file_.get()) != 0) {
    // Stays set, so later calls return at once and the failure is logged a single time.
    failed_ = true;
    Log::Write("Record: cannot write to " + path_ + " (" + std::strerror(errno) +
               "); the recording stops here");
  }
}

std::string InputRecorder::Number(float value) {
  char text[32];
  // Nine significant digits tell any two floats apart: 0.1f is written as 0.100000001.
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string InputRecorder::Word(const std::string& text) {
  // Empty text is quoted too, or the word would vanish from its line.
  const bool plain = !text.empty() && text.find_first_of(" \t\r\n\"#\\") == std::string::npos;
  if (plain) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // The text a"b comes out as "a\"b".
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace ts
