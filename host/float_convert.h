#pragma once
// Float-to-integer conversion without undefined behaviour.
#include <cmath>
#include <cstdint>

// Truncates x toward zero into out. Returns false, leaving out alone, when x is not a number
// or its truncation lies outside the signed 64-bit range.
inline bool TruncateToInt64(double x, std::int64_t& out) {
  // 2^63 is exact in double, and every double in [-2^63, 2^63) truncates into range.
  constexpr double LIMIT = 9223372036854775808.0;
  if (!(x >= -LIMIT && x < LIMIT)) return false;  // also rejects NaN
  out = static_cast<std::int64_t>(x);
  return true;
}
