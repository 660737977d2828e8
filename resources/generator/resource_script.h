#pragma once
// The resource script (.rc) of a Windows build: the dialog table as a DIALOG statement and the
// banner as a BITMAP statement naming its .bmp file.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "resources/panel_dialog_table.h"

std::string ResourceScript(const DialogHeaderRow& header,
                           std::span<const DialogControlRow> controls, std::uint16_t bitmapId,
                           std::string_view bitmapFile);
