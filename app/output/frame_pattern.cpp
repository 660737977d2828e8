/*
 * Splits a file name pattern once into the text before the frame number, the text after it and a
 * padding width, then joins them again for each frame. Parse must succeed before PathOf gives
 * useful names. "a%%_%04d.exr" becomes prefix "a%_", width 4 and suffix ".exr".
 */
#include "app/output/frame_pattern.h"

#include <cctype>

namespace lumatide_host {

bool FramePattern::Parse(const std::string& text, std::string& error) {
  std::string literal;
  bool found = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      literal += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      literal += '%';
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    const bool padded = j < text.size() && text[j] == '0';
    if (padded) ++j;
    int digits = 0;
    // Stopping at 100 keeps a long run of digits from overflowing; the check below refuses
    // anything over 10.
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && digits < 100) {
      digits = digits * 10 + (text[j++] - '0');
    }
    // A leading zero and a width must come together, so "%4d" and "%0d" are both refused.
    if (j >= text.size() || text[j] != 'd' || padded != (digits > 0) || digits > 10) {
      error = "'" + text + "': a '%' must begin %d, %0Nd (N up to 10) or %%";
      return false;
    }
    if (found) {
      error = "'" + text + "' has more than one frame number";
      return false;
    }
    found = true;
    prefix = literal;
    literal.clear();
    width = padded ? digits : 0;
    i = j;
  }
  if (!found) {
    error = "'" + text + "' has no frame number such as %04d";
    return false;
  }
  suffix = literal;
  return true;
}

FramePattern FramePattern::Of(const std::string& text) {
  FramePattern pattern;
  std::string error;
  pattern.Parse(text, error);
  return pattern;
}

bool FramePattern::NumberedFolders() const {
  // Either separator: Windows takes both, and elsewhere a needless check costs only time.
  return suffix.find_first_of("/\\") != std::string::npos;
}

std::string FramePattern::PathOf(int frame) const {
  ++formed;
  // Widened before negating, because the lowest int has no positive counterpart.
  std::string digits = std::to_string(frame < 0 ? -static_cast<long long>(frame) : frame);
  // The minus sign takes one place of the width: frame -7 at width 4 gives "-007".
  const std::size_t room = static_cast<std::size_t>(width) - (frame < 0 ? 1 : 0);
  if (width > 0 && digits.size() < room) digits.insert(0, room - digits.size(), '0');
  return prefix + (frame < 0 ? "-" : "") + digits + suffix;
}

}  // namespace lumatide_host
