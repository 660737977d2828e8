#include "app/cli/number_text.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "app/output/srgb.h"

namespace lumatide_host {

namespace {
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A finite number of type T, the whole text but for spaces around it.
template <class T>
bool ParseFinite(const std::string& text, T& out) {
  const std::string t = Trimmed(text);
  T value = 0;
  const char* end = t.data() + t.size();
  const auto [last, ec] = std::from_chars(t.data(), end, value, std::chars_format::general);
  if (t.empty() || ec != std::errc() || last != end || !std::isfinite(value)) return false;
  out = value;
  return true;
}
}  // namespace

bool ParseInteger(const std::string& text, std::int64_t min, std::int64_t max,
                  std::int64_t& out) {
  std::int64_t n = 0;
  const char* end = text.data() + text.size();
  const auto [last, ec] = std::from_chars(text.data(), end, n);
  if (ec != std::errc() || last != end || n < min || n > max) return false;
  out = n;
  return true;
}

bool ParseNumber(const std::string& text, double& out) {
  return ParseFinite(text, out);
}

bool ParseFloat(const std::string& text, float& out) {
  return ParseFinite(text, out);
}

bool ParseColor(const std::string& text, Color& out) {
  float c[3];
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const auto comma = text.find(',', start);
    if ((i < 2) != (comma != std::string::npos)) return false;  // exactly two commas
    const std::string part = text.substr(start, i < 2 ? comma - start : std::string::npos);
    if (!ParseFloat(part, c[i])) return false;
    start = comma + 1;
  }
  out = Color(c[0], c[1], c[2]);
  return true;
}

bool ParseHexColor(const std::string& text, Color& out) {
  const std::size_t digits = text.size() - 1;
  if (text.empty() || text[0] != '#' || (digits != 3 && digits != 6)) return false;
  const std::size_t per = digits / 3;
  float c[3];
  for (std::size_t i = 0; i < 3; ++i) {
    unsigned byte = 0;
    for (std::size_t j = 0; j < per; ++j) {
      const char d = text[1 + i * per + j];
      if (!std::isxdigit(static_cast<unsigned char>(d))) return false;
      byte = byte * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(d))
                                                   ? d - '0'
                                                   : std::tolower(static_cast<unsigned char>(d)) - 'a' + 10);
    }
    if (per == 1) byte *= 17;  // #f80 is #ff8800
    c[i] = static_cast<float>(SrgbToLinear(byte / 255.0));
  }
  out = Color(c[0], c[1], c[2]);
  return true;
}

}  // namespace lumatide_host
