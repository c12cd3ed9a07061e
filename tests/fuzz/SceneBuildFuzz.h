// What the two scene-reader targets share: whatever document the fuzzer's bytes made is built,
// as a scene and as a single object, with the components registered once a process.
#pragma once

#include "app/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/Log.h"
#include "platform/core/SceneReader.h"

namespace ts::fuzz {

inline void StartSceneRun() {
  static const bool ready = [] {
    Log::SetEcho(false);
    RegisterAllComponents();
    return true;
  }();
  (void)ready;
  Log::Clear();
}

// A document that was refused is left alone: its message was the point.
inline void BuildScene(const JsonDocument& document, const char* name) {
  if (!document.ok()) return;
  // Read only: nothing is woken, so no engine is needed.
  SceneReader::Build(document.root(), name, nullptr);
  SceneReader::Build(document.root(), name, nullptr, true);
}

}  // namespace ts::fuzz
