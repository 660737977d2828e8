#pragma once
// A dialog page for a test, as rows for the plug-in's own template writer: change a row or the
// header, then take its bytes.
#include <cstdint>
#include <vector>

#include "resources/generator/dialog_template_bytes.h"

constexpr std::uint32_t SHOWN = WS_CHILD | WS_VISIBLE;

struct DialogPage {
  DialogHeaderRow header = {.id = 0,
                            .language = 0,
                            .style = SHOWN | DS_SETFONT,
                            .x = 0,
                            .y = 0,
                            .width = 100,
                            .height = 50,
                            .fontPoints = 8,
                            .fontName = "MS Sans Serif"};
  std::vector<DialogControlRow> controls;

  std::vector<std::uint8_t> Bytes() const { return DialogTemplateBytes(header, controls); }
};

constexpr DialogNameOrOrdinal BUTTON_CLASS = Ordinal(BUTTON_CLASS_ATOM);
constexpr DialogNameOrOrdinal STATIC_CLASS = Ordinal(STATIC_CLASS_ATOM);
