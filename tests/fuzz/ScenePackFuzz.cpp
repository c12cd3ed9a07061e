// The scene reader on any bytes taken as a pack (platform/core/JsonPack.h): the pack is refused
// with a message or read, and the scene built from what it read is refused or built; nothing
// crashes and nothing is read past the bytes.
#include <string>

#include "FuzzSupport.h"
#include "SceneBuildFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ts::fuzz::StartSceneRun();
  ts::fuzz::BuildScene(ts::JsonDocument::Unpack(std::string(ts::fuzz::Text(data, size))),
                       "fuzz.pack");
  return 0;
}
