#include "platform/store/Prefs.h"

#include "platform/core/Engine.h"

namespace ts {

KeyValueStore*& Prefs::Current() {
  static KeyValueStore* current = nullptr;
  return current;
}

std::unique_ptr<KeyValueStore>& Prefs::Fallback() {
  static std::unique_ptr<KeyValueStore> fallback;
  return fallback;
}

void Prefs::Use(KeyValueStore* store) {
  Current() = store;
  // Going back to the built-in store starts it empty, so tests do not see each other's keys.
  if (!store) Fallback().reset();
}

namespace {
// Another program writing the store (a second instance, a tool) is looked for about once a second
// at 60 frames a second: a look costs SQLite as much as the query a read no longer makes.
constexpr int kFramesBetweenLooks = 60;

// A frame's writes are one burst: the store's write-ahead log is emptied after it, so a damaged
// log can cost at most one frame's writes.
void CheckpointAfterFrame() {
  static int frames = 0;
  Prefs::Store().Checkpoint();
  if (++frames < kFramesBetweenLooks) return;
  frames = 0;
  KeyValueStore::CheckForOutsideWrites();
}
[[maybe_unused]] const bool checkpointsEachFrame = Engine::AtEndOfEachFrame(&CheckpointAfterFrame);
}  // namespace

KeyValueStore& Prefs::Store() {
  if (KeyValueStore* store = Current()) return *store;
  if (!Fallback()) Fallback() = KeyValueStore::InMemory();
  return *Fallback();
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
  return Store().GetInt(key, defaultValue);
}

void Prefs::SetInt(const std::string& key, int value) {
  Store().SetInt(key, value);
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}

void Prefs::SetFloat(const std::string& key, float value) {
  Store().SetFloat(key, value);
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(key, defaultValue);
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  Store().SetString(key, value);
}

bool Prefs::HasKey(const std::string& key) {
  return Store().HasKey(key);
}

void Prefs::DeleteKey(const std::string& key) {
  Store().DeleteKey(key);
}

}  // namespace ts
