// A scene through the real load path: the bytes as a scene file, loaded by name, woken and run for
// a few frames. A bad file is refused and logged; a good one plays without crashing.
#include <filesystem>

#include "FuzzSupport.h"
#include "app/Components.h"
#include "platform/ads/AdService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string dataDir = [] {
    ts::Log::SetEcho(false);
    ts::RegisterAllComponents();
    const std::string dir = ts::fuzz::ScratchDir() + "/data";
    std::filesystem::create_directories(dir + "/scenes");
    return dir;
  }();
  ts::Log::Clear();
  ts::fuzz::WriteFile(dataDir + "/scenes/Fuzz.json", ts::fuzz::Text(data, size));
  ts::Prefs::Use(nullptr);
  {
    ts::Engine engine(dataDir);
    ts::AdService::Reset();
    if (engine.scenes().LoadNow("Fuzz")) {
      for (int i = 0; i < 5 && !engine.quitRequested(); ++i) engine.Frame(1.0f / 30.0f);
    }
  }
  ts::AdService::Reset();
  return 0;
}
