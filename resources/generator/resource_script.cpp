#include "resources/generator/resource_script.h"

#include <cstdio>

namespace {
std::string Hex(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The resource compiler turns a numeric class into the predefined-class atom, while a quoted
// "Button" or "Static" would stay a name.
std::string ClassOf(const DialogNameOrOrdinal& windowClass) {
  return windowClass.ordinal != 0 ? Hex(windowClass.ordinal, 4) : Quoted(windowClass.name);
}

// A number as a control's text names a resource by ordinal (the banner's bitmap).
std::string TextOf(const DialogNameOrOrdinal& text) {
  return text.ordinal != 0 ? std::to_string(text.ordinal) : Quoted(text.name);
}

std::string LanguageStatement(std::uint16_t language) {
  // A language id is the primary language in its low 10 bits and the sublanguage above.
  return "LANGUAGE " + Hex(language & 0x3FFu, 2) + ", " + Hex(language >> 10, 2) + "\n";
}
}  // namespace

std::string ResourceScript(const DialogHeaderRow& header,
                           std::span<const DialogControlRow> controls, std::uint16_t bitmapId,
                           std::string_view bitmapFile) {
  std::string rc = "// Lumatide panel resources for a Windows build. Generated; do not edit.\n\n";
  rc += LanguageStatement(header.language) + "\n";
  rc += std::to_string(bitmapId) + " BITMAP " + Quoted(bitmapFile) + "\n\n";
  rc += std::to_string(header.id) + " DIALOG " + std::to_string(header.x) + ", " +
        std::to_string(header.y) + ", " + std::to_string(header.width) + ", " +
        std::to_string(header.height) + "\n";
  rc += "STYLE " + Hex(header.style, 8) + "\n";
  rc += "FONT " + std::to_string(header.fontPoints) + ", " + Quoted(header.fontName) + "\n";
  rc += "BEGIN\n";
  for (const DialogControlRow& c : controls) {
    rc += "  CONTROL " + TextOf(c.text) + ", " + std::to_string(c.id) + ", " +
          ClassOf(c.windowClass) + ", " + Hex(c.style, 8) + ", " + std::to_string(c.x) + ", " +
          std::to_string(c.y) + ", " + std::to_string(c.width) + ", " + std::to_string(c.height) +
          "\n";
  }
  rc += "END\n";
  return rc;
}
