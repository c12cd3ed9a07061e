// The stored settings as the game's components call them: `Prefs::GetInt("score")`, at the moment
// they need a value, with the literal key. Every call forwards to the store in use:
// the one the app hands to Use(), or, when nothing was handed over, an in-memory store made on
// first use so unit tests of single components need no setup.
#pragma once

#include <memory>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace ts {

class Prefs {
 public:
  // Makes `store` the one every call goes to; the caller keeps it alive while it is in use.
  // nullptr goes back to the built-in in-memory store, a fresh empty one.
  static void Use(KeyValueStore* store);
  // The store calls go to now (never null).
  static KeyValueStore& Store();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  // Tools and play scripts only; the game never deletes a key.
  static void DeleteKey(const std::string& key);

 private:
  static KeyValueStore*& Current();
  static std::unique_ptr<KeyValueStore>& Fallback();
};

}  // namespace ts
