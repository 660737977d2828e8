/*
 * Parses numbers and colors with std::from_chars, which ignores the locale; text left over means
 * failure, and the output is written only on success. ParseColor gives each part to ParseFloat, so
 * spaces around channels are allowed.
 */
#include "app/number_text.h"

#include <charconv>
#include <cmath>

namespace {
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
}  // namespace

// Spaces and a leading "+" are refused, as from_chars takes neither.
bool ParseInteger(const std::string& text, std::int64_t min, std::int64_t max,
                  std::int64_t& out) {
  std::int64_t n = 0;
  const char* end = text.data() + text.size();
  const auto [last, ec] = std::from_chars(text.data(), end, n);
  if (ec != std::errc() || last != end || n < min || n > max) return false;
  out = n;
  return true;
}

bool ParseFloat(const std::string& text, float& out) {
  const std::string t = Trimmed(text);
  float f = 0.0f;
  const char* end = t.data() + t.size();
  const auto [last, ec] = std::from_chars(t.data(), end, f, std::chars_format::general);
  // from_chars also reads "inf" and "nan", hence the isfinite test.
  if (t.empty() || ec != std::errc() || last != end || !std::isfinite(f)) return false;
  out = f;
  return true;
}

bool ParseColor(const std::string& text, Color& out) {
  float c[3];
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const auto comma = text.find(',', start);
    // "1,2" fails at i = 1, "1,2,3,4" at i = 2.
    if ((i < 2) != (comma != std::string::npos)) return false;  // exactly two commas
    const std::string part = text.substr(start, i < 2 ? comma - start : std::string::npos);
    if (!ParseFloat(part, c[i])) return false;
    start = comma + 1;
  }
  out = Color(c[0], c[1], c[2]);
  return true;
}
