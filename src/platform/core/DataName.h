// Names of scenes and resources come from data and play scripts and become file names. A name is
// letters, digits, '_' and '-' only, so it never reaches outside its data folder.
#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace ts {

inline bool IsPlainDataName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

}  // namespace ts
