// Stored ints are outside input: a hand edit or an old build can leave "cash" or "levelno" at the
// very end of int. Sums with them stop at the ends of int instead of overflowing, so a balance or
// a level number never wraps round to a negative one.
#pragma once

#include <algorithm>
#include <climits>

namespace ts {

inline int SaturatedSum(int stored, int amount) {
  const long long sum = static_cast<long long>(stored) + amount;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

}  // namespace ts
