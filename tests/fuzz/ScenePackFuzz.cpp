// The scene reader on any bytes taken as a pack (platform/core/JsonPack.h): the pack is refused
// with a message or read, and the scene built from what it read is refused or built; nothing
// crashes and nothing is read past the bytes.
#include <string>

#include "FuzzSupport.h"
#include "app/Components.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonDocument.h"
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
  const ts::JsonDocument document =
      ts::JsonDocument::Unpack(std::string(ts::fuzz::Text(data, size)));
  if (!document.ok()) return 0;
  // Read only: nothing is woken, so no engine is needed.
  ts::SceneReader::Build(document.root(), "fuzz.pack", nullptr);
  ts::SceneReader::Build(document.root(), "fuzz.pack", nullptr, true);
  return 0;
}
