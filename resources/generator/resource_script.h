#pragma once
// The resource script (.rc) of a Windows build. The dialog template goes in as its own bytes,
// from the file written beside the script: a DIALOG statement would have the resource compiler
// write the window class names in upper case. The banner is a BITMAP statement naming its .bmp.
#include <cstdint>
#include <string>
#include <string_view>

std::string ResourceScript(std::uint16_t language, std::uint16_t dialogId,
                           std::string_view dialogFile, std::uint16_t bitmapId,
                           std::string_view bitmapFile);
