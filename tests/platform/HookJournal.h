// What lifecycle probes write: every hook they got, as "label.Hook", in the order the engine ran
// them. Shared by the tests that watch the lifecycle.
#pragma once

#include <string>
#include <vector>

namespace ts {

using Strings = std::vector<std::string>;

inline Strings journal;

inline Strings Take() {
  Strings taken;
  taken.swap(journal);
  return taken;
}

// The hooks one probe got, in order.
inline Strings HooksOf(const Strings& lines, const std::string& label) {
  Strings hooks;
  for (const std::string& line : lines) {
    if (line.starts_with(label + ".")) hooks.push_back(line.substr(label.size() + 1));
  }
  return hooks;
}

}  // namespace ts
