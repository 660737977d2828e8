#include "resources/generator/resource_script.h"

#include <cstdio>

#include "host/winapi.h"

namespace {
std::string Hex(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string LanguageStatement(std::uint16_t language) {
  // A language id is the primary language in its low 10 bits and the sublanguage above.
  return "LANGUAGE " + Hex(language & 0x3FFu, 2) + ", " + Hex(language >> 10, 2) + "\n";
}
}  // namespace

std::string ResourceScript(std::uint16_t language, std::uint16_t dialogId,
                           std::string_view dialogFile, std::uint16_t bitmapId,
                           std::string_view bitmapFile) {
  std::string rc = "// Lumatide panel resources for a Windows build. Generated; do not edit.\n\n";
  rc += LanguageStatement(language) + "\n";
  rc += std::to_string(bitmapId) + " BITMAP " + Quoted(bitmapFile) + "\n\n";
  rc += "// The panel's dialog template; resource type " + std::to_string(RESOURCE_DIALOG) +
        " is RT_DIALOG.\n";
  rc += std::to_string(dialogId) + " " + std::to_string(RESOURCE_DIALOG) + " " +
        Quoted(dialogFile) + "\n";
  return rc;
}
