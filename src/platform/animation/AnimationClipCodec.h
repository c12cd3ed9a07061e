// How scene data writes an animation clip, for the registry: include it in a .cpp that describes a
// clip list.
#pragma once

#include <string>

#include "platform/animation/Animation.h"
#include "platform/core/Registry.h"

namespace ts {

template <>
struct FieldCodec<Animation::Clip> {
  static const char* TypeName() { return "a clip {\"name\", \"length\"}"; }
  static std::string Load(Animation::Clip& f, const Json& j, LoadContext& ctx,
                          const std::string& pointer);
  static Value Read(const Animation::Clip& f) { return {f.name}; }
};

}  // namespace ts
