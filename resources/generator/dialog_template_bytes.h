#pragma once
// The standard (not extended) binary dialog template of a dialog table: the one writer of the
// format, for the plug-in's page and for the tests' own pages.
#include <cstdint>
#include <span>
#include <vector>

#include "resources/panel_dialog_table.h"

std::vector<std::uint8_t> DialogTemplateBytes(const DialogHeaderRow& header,
                                              std::span<const DialogControlRow> controls);
