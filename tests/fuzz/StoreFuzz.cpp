// The store opened on damaged bytes: as its file, or as the write-ahead log beside a sound store.
// Open never fails to give a store, and reads and writes on it never crash.
#include <filesystem>

#include "FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace {

void Use(ts::KeyValueStore& store) {
  store.GetInt("levelno");
  store.GetFloat("volume");
  store.GetString("RewardVideo");
  store.SetInt("levelno", 3);
  store.SetString("name", "fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    ts::Log::SetEcho(false);
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  ts::Log::Clear();
  const std::string dir = ts::fuzz::ScratchDir() + "/store";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/prefs.db";
  const std::string_view bytes = ts::fuzz::Text(data + 1, size - 1);
  // The first byte chooses which file the damage is in.
  if (data[0] % 2 == 1) {
    {
      auto sound = ts::KeyValueStore::Open(path);
      sound->SetInt("score", 250);
    }
    ts::fuzz::WriteFile(path + "-wal", bytes);
  } else {
    ts::fuzz::WriteFile(path, bytes);
  }
  auto store = ts::KeyValueStore::Open(path);
  if (store == nullptr) abort();
  Use(*store);
  return 0;
}
