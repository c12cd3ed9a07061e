/*
 * Builds the table of audio clips from JSON at the first Find and answers look-ups by name from
 * it. Load parses the document and passes each entry to ReadClip, which checks its keys and
 * returns an error text, empty on success. The scene codec goes through Find too, so loading a
 * scene field can be what triggers the read.
 */
#include "platform/audio/AudioClip.h"

#include <string>

#include "platform/audio/AudioClipCodec.h"
#include "platform/core/DataFile.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace ts {

PerEngine<AudioClip::Table> AudioClip::table_;

namespace {

// Reads one entry; returns "" or "/name/key: what is wrong".
std::string ReadClip(const std::string& name, const Json& data, AudioClip& clip) {
  const std::string at = "/" + name;
  if (!data.is_object()) return at + ": expected an object, got " + JsonTypeName(data);
  for (const auto& [key, value] : data.items()) {
    const bool text = key == "file" || key == "synth";
    if (key == "length") {
      if (!value.is_number() || value.get<float>() < 0) {
        return at + "/length: expected a length in seconds (0 or more), got " + value.dump();
      }
      clip.length = value.get<float>();
    } else if (text) {
      if (!value.is_string())
        return at + "/" + key + ": expected a string, got " + JsonTypeName(value);
      (key == "file" ? clip.file : clip.synth) = value.get<std::string>();
    } else if (key == "loop") {
      if (!value.is_boolean()) return at + "/loop: expected a boolean, got " + JsonTypeName(value);
      clip.loop = value.get<bool>();
    } else {
      return at + "/" + key + ": unknown clip key \"" + key + "\"";
    }
  }
  // Only the length is required; an entry without file, synth or loop keeps the defaults.
  if (!data.contains("length")) return at + ": missing \"length\"";
  clip.name = name;
  return "";
}

}  // namespace

void AudioClip::Load(Table& table) {
  // Set before any step that can fail, so a missing or faulty file is read and logged once, not at
  // each Find.
  table.loaded = true;
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return;
  const std::string path = engine->dataDir() + "/audio/clips.json";
  std::string text;
  if (const std::string error = ReadDataFile(path, text); !error.empty()) {
    Log::Write(path + ": /: " + error + "; no audio clips");
    return;
  }
  const JsonDocument document = JsonDocument::Parse(text);
  const Json& data = document.root();
  if (!data.is_object()) {
    Log::Write(path + ": /: expected an object of clips; no audio clips");
    return;
  }
  // Entries gather in a local map and move to the table only after the last one passes, so an
  // error at the third clip leaves the table empty, not holding two.
  std::map<std::string, AudioClip, std::less<>> clips;
  for (const auto& [name, entry] : data.items()) {
    const std::string error = ReadClip(name, entry, clips[name]);
    if (!error.empty()) {
      Log::Write(path + ": " + error + "; no audio clips");
      return;
    }
  }
  table.clips = std::move(clips);
}

const AudioClip* AudioClip::Find(std::string_view name) {
  Table& table = table_.Get();
  if (!table.loaded) Load(table);
  auto it = table.clips.find(name);
  return it == table.clips.end() ? nullptr : &it->second;
}

std::string FieldCodec<const AudioClip*>::Load(const AudioClip*& f, const Json& j, LoadContext&,
                                               const std::string& pointer) {
  // Cleared first, so a null, a wrong type or an unknown name leaves no old clip behind.
  f = nullptr;
  if (j.is_null()) return "";
  if (!j.is_string())
    return pointer + ": expected an audio clip name or null, got " + JsonTypeName(j);
  f = AudioClip::Find(j.get<std::string>());
  if (f == nullptr) return pointer + ": no audio clip \"" + j.get<std::string>() + "\"";
  return "";
}

}  // namespace ts
