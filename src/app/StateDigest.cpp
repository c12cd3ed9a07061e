/*
 * DigestState feeds one running hash with the stored settings, then the cars, the outcome and the
 * scene name, and returns it as hex beside readable counts. The hash depends on the order of its
 * input, so moving a step or reordering the key lists can change the digest of an unchanged state.
 * The two counts are not hashed themselves; they hint at where two runs differ.
 */
#include "app/StateDigest.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "gameplay/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/spline/SplineController.h"
#include "platform/store/Prefs.h"
#include "state/StoredKeys.h"

namespace ts {

namespace {

// FNV-1a, 64 bits: the same bytes give the same digest on every machine and build.
class Fnv {
 public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ull;
  }
  // The closing zero byte goes in as a separator, so "ab" then "c" does not hash like "a" then
  // "bc".
  void Add(const std::string& text) { Add(text.data(), text.size() + 1); }
  std::string Hex() const {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash_));
    return out;
  }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

void AddStored(Fnv& fnv, const std::string& name, keys::ValueType type, int& count) {
  // A missing key adds nothing, so a setting never stored and one stored with its default value
  // give different digests.
  if (!Prefs::HasKey(name)) return;
  ++count;
  fnv.Add(name);
  switch (type) {
    case keys::ValueType::Int:
      fnv.Add(std::to_string(Prefs::GetInt(name)));
      break;
    case keys::ValueType::Float: {
      const float value = Prefs::GetFloat(name);
      // The raw bytes go in without rounding, so a difference in the last bit shows.
      fnv.Add(&value, sizeof value);
      break;
    }
    case keys::ValueType::String:
      fnv.Add(Prefs::GetString(name));
      break;
  }
}

void AddCars(Fnv& fnv, Engine& engine, int& count) {
  for (Scene* scene : engine.scenes().loadedScenes()) {
    for (const auto& object : scene->objects()) {
      // Cars count only while active, and they are hashed in the order the scenes and their
      // objects are listed.
      if (!object->activeInHierarchy() || object->GetComponent<SplineController>() == nullptr)
        continue;
      const glm::vec3 at = object->transform()->position();
      fnv.Add(object->path());
      fnv.Add(&at, sizeof at);
      ++count;
    }
  }
}

bool Shown(const GameObject* panel) {
  return panel != nullptr && panel->activeInHierarchy();
}

// The first panel showing decides, so "complete" wins if the fail panel is up as well.
std::string Outcome() {
  const GameController* level = GameController::inst;
  if (level == nullptr) return "none";
  if (Shown(level->level_com_pennel)) return "complete";
  if (Shown(level->game_fail_pennel)) return "failed";
  if (Shown(level->time_over_pennel)) return "time over";
  return "none";
}

}  // namespace

std::string StateDigest::Line() const {
  return "Digest: " + hash + " (" + std::to_string(storedKeys) + " stored settings, " +
         std::to_string(cars) + " cars, scene " + scene + ", outcome " + outcome + ")";
}

// Each key is passed with its type because the visitor needs it to pick the matching Prefs getter.
void ForEachKnownKey(const std::function<void(const std::string& name, keys::ValueType)>& visit) {
  for (const keys::KeyDef& key : keys::kPlainKeys) visit(key.name, key.type);
  for (const keys::KeyFamily& family : keys::kKeyFamilies) {
    for (const std::string& name : keys::Expand(family)) visit(name, family.key.type);
  }
  for (const keys::KeyDef& key : keys::kOwnPlainKeys) visit(key.name, key.type);
  for (const keys::KeyFamily& family : keys::kOwnKeyFamilies) {
    for (const std::string& name : keys::Expand(family)) visit(name, family.key.type);
  }
}

StateDigest DigestState(Engine& engine) {
  StateDigest digest;
  Fnv fnv;
  ForEachKnownKey([&](const std::string& name, keys::ValueType type) {
    AddStored(fnv, name, type, digest.storedKeys);
  });
  AddCars(fnv, engine, digest.cars);
  digest.outcome = Outcome();
  // Hashed as text, so "none" also leaves its mark when no level is running.
  fnv.Add(digest.outcome);
  const Scene* scene = engine.scenes().activeScene();
  digest.scene = scene != nullptr ? scene->name() : std::string("none");
  fnv.Add(digest.scene);
  digest.hash = fnv.Hex();
  return digest;
}

}  // namespace ts
