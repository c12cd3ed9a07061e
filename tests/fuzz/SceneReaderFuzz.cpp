// The scene reader on any bytes: it refuses with a message or builds, and never crashes.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "app/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    ts::Log::SetEcho(false);
    ts::RegisterAllComponents();
    return true;
  }();
  (void)ready;
  ts::Log::Clear();
  const nlohmann::json parsed = nlohmann::json::parse(ts::fuzz::Text(data, size), nullptr, false);
  if (parsed.is_discarded()) return 0;
  // Read only: nothing is woken, so no engine is needed.
  ts::SceneReader::Build(parsed, "fuzz.json", nullptr);
  ts::SceneReader::Build(parsed, "fuzz.json", nullptr, true);
  return 0;
}
