// How scene data names an audio clip, for the registry: include it in a .cpp that describes a
// clip field.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Registry.h"

namespace ts {

// Scene fields name clips by their name; null for none.
template <>
struct FieldCodec<const AudioClip*> {
  static const char* TypeName() { return "an audio clip name"; }
  static std::string Load(const AudioClip*& f, const Json& j, LoadContext&,
                          const std::string& pointer);
  static Value Read(const AudioClip* f) { return f ? Value{f->name} : Value{}; }
};

}  // namespace ts
