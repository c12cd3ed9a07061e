/*
 * Keeps the pending store changes as an ordered list and converts it to and from JSON text. Resume
 * comes first, as it sets the number from which Add counts on; Add and DropThrough then edit the
 * list and return the whole text anew for the caller to keep. Reading is all or nothing: one bad
 * entry rejects the entire journal, so the store never receives part of a damaged one.
 */
#include "web/StoreJournal.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

namespace ts {

namespace {

using nlohmann::json;

// Both values must match exactly on reading, so changing either makes journals already kept in
// browsers unreadable.
constexpr const char* kMark = "trackside-store";
constexpr int kVersion = 1;

// Written as a JSON number where it can be; NaN and the infinities, which JSON has no number for,
// as their names.
json FloatToJson(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return value;
}

std::optional<float> FloatFromJson(const json& value) {
  // JSON numbers are held as doubles, which represent every float exactly, so a finite value
  // survives the round trip.
  if (value.is_number()) return static_cast<float>(value.get<double>());
  if (value == "nan") return std::nanf("");
  if (value == "inf") return INFINITY;
  if (value == "-inf") return -INFINITY;
  return std::nullopt;
}

// An entry is number, key, type and, except for a deletion, value: [7,"coins","int",250] or
// [8,"coins","delete"].
json ChangeToJson(const StoreJournal::Change& change) {
  json entry = json::array({change.number, change.key});
  std::visit(
      [&entry](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          entry.push_back("delete");
        } else if constexpr (std::is_same_v<T, int>) {
          entry.push_back("int");
          entry.push_back(value);
        } else if constexpr (std::is_same_v<T, float>) {
          entry.push_back("float");
          entry.push_back(FloatToJson(value));
        } else {
          entry.push_back("string");
          entry.push_back(value);
        }
      },
      change.value);
  return entry;
}

// The value of one entry, or nullopt when its type and value do not agree.
std::optional<KeyValueStore::Written> ValueFromJson(const json& entry) {
  const json& type = entry[2];
  if (type == "delete" && entry.size() == 3) return std::monostate{};
  if (entry.size() != 4) return std::nullopt;
  const json& value = entry[3];
  if (type == "int" && value.is_number_integer()) {
    const auto number = value.get<long long>();
    // The range is checked before narrowing: 3000000000 is refused instead of turning into another
    // int.
    if (number < INT_MIN || number > INT_MAX) return std::nullopt;
    return static_cast<int>(number);
  }
  if (type == "float") {
    if (auto number = FloatFromJson(value)) return *number;
    return std::nullopt;
  }
  if (type == "string" && value.is_string()) return value.get<std::string>();
  return std::nullopt;
}

// The changes of a journal's text, numbered upwards; "" in `problem` when the text is ours.
std::vector<StoreJournal::Change> ReadChanges(const std::string& text, std::string& problem) {
  // With exceptions switched off, malformed text yields a discarded value instead of throwing.
  const json journal = json::parse(text, nullptr, false);
  if (journal.is_discarded()) {
    problem = "not JSON";
    return {};
  }
  // The object test must come first, since value() throws on other types. A missing field falls
  // back to null, which matches no expected value.
  if (!journal.is_object() || journal.value("journal", json()) != kMark) {
    problem = "not a journal of Trackside's store";
    return {};
  }
  if (journal.value("version", json()) != kVersion) {
    problem = "a journal of another version";
    return {};
  }
  const json changes = journal.value("changes", json());
  if (!changes.is_array()) {
    problem = "no list of changes";
    return {};
  }
  std::vector<StoreJournal::Change> read;
  for (const json& entry : changes) {
    // The size is tested before the elements are indexed, and a badly shaped entry is never
    // converted.
    const bool shaped = entry.is_array() && entry.size() >= 3 && entry[0].is_number_unsigned() &&
                        entry[1].is_string() && entry[2].is_string();
    const auto number = shaped ? entry[0].get<long long>() : 0;
    const auto value = shaped ? ValueFromJson(entry) : std::nullopt;
    // Numbers must be positive and strictly rising: 3, 5, 5 fails with "change 3 is damaged", and
    // the two good entries are discarded too.
    if (!value || number <= 0 || (!read.empty() && number <= read.back().number)) {
      problem = "change " + std::to_string(read.size() + 1) + " is damaged";
      return {};
    }
    read.push_back({number, entry[1].get<std::string>(), *value});
  }
  return read;
}

void Apply(const StoreJournal::Change& change, KeyValueStore& store) {
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          store.DeleteKey(change.key);
        } else if constexpr (std::is_same_v<T, int>) {
          store.SetInt(change.key, value);
        } else if constexpr (std::is_same_v<T, float>) {
          store.SetFloat(change.key, value);
        } else {
          store.SetString(change.key, value);
        }
      },
      change.value);
}

}  // namespace

StoreJournal::Resumed StoreJournal::Resume(const std::string& text, long long synced,
                                           KeyValueStore& store) {
  Resumed resumed;
  changes_.clear();
  // Numbering starts no lower than the synced copy, even when the text is empty or rejected.
  last_ = std::max(0LL, synced);
  if (text.empty()) return resumed;
  std::vector<Change> read = ReadChanges(text, resumed.problem);
  for (Change& change : read) {
    // With synced at 5 and entries 4, 6 and 7, entry 4 is skipped, 6 and 7 are applied, and last_
    // becomes 7. The applied ones stay in the list until DropThrough removes them.
    last_ = std::max(last_, change.number);
    if (change.number <= synced) continue;  // the browser's storage has it already
    Apply(change, store);
    ++resumed.applied;
    changes_.push_back(std::move(change));
  }
  return resumed;
}

std::string StoreJournal::Add(const std::string& key, const KeyValueStore::Written& value,
                              bool& recorded) {
  // Removed before the new value is tried: if that cannot be recorded, a leftover older value
  // would be replayed over it at the next start.
  std::erase_if(changes_, [&key](const Change& change) { return change.key == key; });
  Change change{last_ + 1, key, value};
  try {
    // A trial run: dump() throws on invalid UTF-8 in key or string, and catching that here keeps
    // such a change out of the list Text() writes.
    ChangeToJson(change).dump();
    recorded = true;
  } catch (const json::exception&) {
    recorded = false;  // not UTF-8: JSON cannot carry it
  }
  // The number advances even for a change left out, so last() still shows that the folder has
  // something new to copy.
  ++last_;
  if (recorded) changes_.push_back(std::move(change));
  return Text();
}

std::string StoreJournal::DropThrough(long long number) {
  // Changes made after the copy was marked have higher numbers and stay: dropping through 6 leaves
  // 7.
  std::erase_if(changes_, [number](const Change& change) { return change.number <= number; });
  return Text();
}

std::string StoreJournal::Text() const {
  if (changes_.empty()) return "";
  json changes = json::array();
  for (const Change& change : changes_) changes.push_back(ChangeToJson(change));
  // Braced pairs that each start with a string build a JSON object, not an array.
  return json{{"journal", kMark}, {"version", kVersion}, {"changes", std::move(changes)}}.dump();
}

}  // namespace ts
