/*
 * Reads numbers from Prefs defensively. ReadWhole settles the type, StoredInt then clamps the
 * range, and both report through one set of keys.
 */
#include "frontend/StoredValue.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"
#include "state/StoredKeys.h"

namespace ts {

namespace {

void ReportOnce(const std::string& key, const std::string& what) {
  // The key alone decides, so a stored -2.5 read with a minimum of 0 logs the fraction but not the
  // clamping that follows.
  if (!StoredValueReports().insert(key).second) return;
  Log::Write("Stored \"" + key + "\" " + what);
}

// The stored number, whatever numeric type it was written with; `fallback` for text or nothing.
int ReadWhole(const std::string& key, int fallback) {
  if (!Prefs::HasKey(key)) return fallback;
  const int asInt = Prefs::GetInt(key, INT_MIN);
  // Two different defaults tell a real int from a missing one: a stored INT_MIN also comes back
  // from the second call, while a non-int yields INT_MAX there.
  if (asInt != INT_MIN || Prefs::GetInt(key, INT_MAX) != INT_MAX) return asInt;
  const float asFloat = Prefs::GetFloat(key, NAN);
  // NAN marks a value that is not a float, and the limit keeps the cast within int: 2.7 gives 2.
  if (std::isfinite(asFloat) && std::fabs(asFloat) < 2.0e9f) {
    ReportOnce(key, "holds a fraction; using its whole part");
    return static_cast<int>(asFloat);
  }
  ReportOnce(key, "is not a number; using " + std::to_string(fallback));
  return fallback;
}

}  // namespace

std::set<std::string>& StoredValueReports() {
  static std::set<std::string> reported;
  return reported;
}

int StoredInt(const std::string& key, int lo, int hi, int fallback) {
  const int value = ReadWhole(key, fallback);
  const int kept = std::clamp(value, lo, hi);
  if (kept != value) {
    ReportOnce(key, "= " + std::to_string(value) + " is outside " + std::to_string(lo) + ".." +
                        std::to_string(hi) + "; using " + std::to_string(kept));
  }
  return kept;
}

int StoredCash() {
  return StoredInt(keys::score, 0, INT_MAX);
}

}  // namespace ts
