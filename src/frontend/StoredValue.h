// Stored settings are outside input: a file from an older build, a hand edit or a bad write can
// leave a value out of range or of the wrong type. The front end reads the values it indexes or
// shows through these: a whole number stored as a float is taken at its whole part, any other
// type reads as the key's default, and a value out of range is clamped. Nothing is written back,
// so no progress is lost, and each key that needed help is logged once per run.
#pragma once

#include <set>
#include <string>

namespace ts {

// The stored int `key` (default `fallback` when missing or unreadable), kept within lo..hi.
int StoredInt(const std::string& key, int lo, int hi, int fallback = 0);
// The cash balance: never shown or spent below 0.
int StoredCash();

// The keys already logged this run; a new engine starts with none (registered as a static reset).
std::set<std::string>& StoredValueReports();

}  // namespace ts
