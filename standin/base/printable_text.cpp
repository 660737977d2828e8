/*
 * Escapes or checks text one character at a time. PrintableSequence decides what may be shown, and
 * both Printable and IsPrintable step through the text by the length it returns, so the two agree.
 * A length of 0 means the byte at that position has to be escaped.
 */
#include "standin/base/printable_text.h"

#include <cstdint>

namespace standin {

namespace {
// The length of the well-formed UTF-8 sequence of a printable character at text[i], or 0.
std::size_t PrintableSequence(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  const std::uint8_t lead = byte(i);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  std::size_t length = 0;
  std::uint32_t code = 0;
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so two-byte leads start at 0xC2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07u;
  } else {
    return 0;  // ASCII control, DEL, a continuation byte or a byte UTF-8 never uses
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
    code = code << 6 | (byte(i + k) & 0x3Fu);
  }
  // The smallest code each length may carry, indexed by length. E0 80 AF decodes to 0x2F, below
  // 0x800, and is refused as overlong.
  const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool wellFormed =
      code >= least[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
  const bool c1Control = code >= 0x80 && code <= 0x9F;
  // These reorder what follows them on the screen.
  const bool bidiControl = (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
  return wellFormed && !c1Control && !bidiControl ? length : 0;
}
}  // namespace

std::string Printable(std::string_view text) {
  static const char HEX[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t n = PrintableSequence(text, i)) {
      shown.append(text.substr(i, n));
      i += n;
      continue;
    }
    // Only one byte is consumed, so decoding resumes at the very next one: C2 85 is a C1 control
    // and becomes \xc2\x85.
    const auto b = static_cast<std::uint8_t>(text[i++]);
    shown += "\\x";
    shown += HEX[b >> 4];
    shown += HEX[b & 0xF];
  }
  return shown;
}

bool IsPrintable(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = PrintableSequence(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string QuotedName(std::string_view text) {
  return "'" + Printable(text) + "'";
}

}  // namespace standin
