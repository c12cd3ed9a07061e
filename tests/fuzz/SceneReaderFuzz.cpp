// The scene reader on any bytes: the JSON reader refuses them with a message or reads them, and
// the scene built from what it read is refused with a message or built; nothing crashes.
#include <string>

#include "FuzzSupport.h"
#include "SceneBuildFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ts::fuzz::StartSceneRun();
  ts::fuzz::BuildScene(ts::JsonDocument::Parse(std::string(ts::fuzz::Text(data, size))),
                       "fuzz.json");
  return 0;
}
