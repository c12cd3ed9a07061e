/*
 * Keeps time for one clip at a time. Play picks a clip from the list and zeroes the clock, Update
 * adds game time to it and stops at the clip's length, and OnDisable ends it early. The playing
 * clip is held as an index, with -1 for none, so it is checked against the list's size before use.
 * The codec fills a clip from scene JSON and returns an error text, empty on success.
 */
#include "platform/animation/Animation.h"

#include <nlohmann/json.hpp>

#include "platform/animation/AnimationClipCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"

namespace ts {

void Animation::Play() {
  if (!clip.empty()) {
    Play(clip);
  } else if (!clips.empty()) {
    Play(clips.front().name);
  } else {
    Log::Write("Animation on \"" + gameObject()->path() + "\": no clips to play");
  }
}

void Animation::Play(const std::string& name) {
  for (size_t i = 0; i < clips.size(); ++i) {
    // Names are compared in list order, so of two clips with the same name the first one plays.
    if (clips[i].name != name) continue;
    playing_ = static_cast<int>(i);
    time_ = 0;
    return;
  }
  Log::Write("Animation on \"" + gameObject()->path() + "\": no clip \"" + name + "\"");
}

void Animation::Stop() {
  playing_ = -1;
}

bool Animation::IsPlaying(const std::string& name) const {
  return isPlaying() && playing_ < static_cast<int>(clips.size()) && clips[playing_].name == name;
}

void Animation::OnEnable() {
  if (playAutomatically) Play();
}

void Animation::OnDisable() {
  Stop();
}

void Animation::Update() {
  if (!isPlaying()) return;
  time_ += Time::deltaTime();
  // The bounds test comes first so that a list shortened during play ends the clip instead of
  // being read past its end. With a length of 1.5 and steps of 0.5, the third Update stops it.
  if (playing_ >= static_cast<int>(clips.size()) || time_ >= clips[playing_].length) Stop();
}

void Animation::Describe(ClassBuilder<Animation>& c) {
  c.TS_FIELDS(Animation, clips, clip, playAutomatically)
      .op("Play", static_cast<void (Animation::*)()>(&Animation::Play))
      .op("PlayClip", static_cast<void (Animation::*)(const std::string&)>(&Animation::Play))
      .TS_OPS(Animation, Stop);
}

std::string FieldCodec<Animation::Clip>::Load(Animation::Clip& f, const Json& j, LoadContext& ctx,
                                              const std::string& pointer) {
  if (!j.is_object()) return pointer + ": expected " + TypeName() + ", got " + JsonTypeName(j);
  for (const auto& [key, value] : j.items()) {
    if (key != "name" && key != "length")
      return pointer + "/" + key + ": unknown clip key \"" + key + "\"";
  }
  if (!j.contains("name") || !j.contains("length"))
    return pointer + ": a clip needs \"name\" and \"length\"";
  std::string error = FieldCodec<std::string>::Load(f.name, j["name"], ctx, pointer + "/name");
  if (error.empty())
    error = FieldCodec<float>::Load(f.length, j["length"], ctx, pointer + "/length");
  if (error.empty() && f.length < 0) error = pointer + "/length: a clip cannot be shorter than 0 s";
  return error;
}

}  // namespace ts
