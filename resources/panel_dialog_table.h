#pragma once
// The panel page, dialog template 1038, as one declarative table: the build turns it into the
// binary template inside lumatide.DLT and into the resource script of a Windows build.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "host/winapi.h"
#include "resources/resource_ids.h"

// A class or text slot of a template item: a predefined atom or resource ordinal, or a name.
struct DialogNameOrOrdinal {
  std::uint16_t ordinal = 0;  // 0: the slot holds name (empty name: no text)
  std::string_view name;
};

constexpr DialogNameOrOrdinal Ordinal(std::uint16_t value) {
  return {value, {}};
}
constexpr DialogNameOrOrdinal Named(std::string_view name) {
  return {0, name};
}

constexpr std::uint16_t BUTTON_CLASS_ATOM = 0x0080;
constexpr std::uint16_t STATIC_CLASS_ATOM = 0x0082;

struct DialogControlRow {
  std::uint16_t id;
  DialogNameOrOrdinal windowClass;
  DialogNameOrOrdinal text;
  std::int16_t x, y, width, height;
  std::uint32_t style;
  std::span<const std::uint8_t> creationData = {};  // handed to the control when it is made
};

struct DialogHeaderRow {
  std::uint16_t id;
  std::uint16_t language;
  std::uint32_t style;
  std::int16_t x, y, width, height;
  std::uint16_t fontPoints;
  std::string_view fontName;
  std::string_view title = {};
};

// A borderless child page: its caption is the one the rollup page is added under.
constexpr DialogHeaderRow PANEL_DIALOG = {
    .id = IDD_LUMATIDE_PANEL,
    .language = 1033,  // English (United States)
    .style = WS_CHILD | WS_VISIBLE | DS_SETFONT,
    .x = 0,
    .y = 0,
    .width = 217,
    .height = 186,
    .fontPoints = 8,
    .fontName = "MS Sans Serif",
};

namespace panel_dialog_table {
constexpr std::uint32_t CHILD = WS_CHILD | WS_VISIBLE;
constexpr DialogNameOrOrdinal BUTTON = Ordinal(BUTTON_CLASS_ATOM);
constexpr DialogNameOrOrdinal STATIC = Ordinal(STATIC_CLASS_ATOM);
constexpr DialogNameOrOrdinal SWATCH = Named("ColorSwatch");
constexpr DialogNameOrOrdinal EDIT = Named("CustEdit");
constexpr DialogNameOrOrdinal SPINNER = Named("SpinnerControl");
constexpr DialogNameOrOrdinal NONE = Named("");
}  // namespace panel_dialog_table

// In template order; the group boxes follow the controls they frame.
constexpr std::array<DialogControlRow, 25> PANEL_CONTROLS = [] {
  using namespace panel_dialog_table;
  return std::array<DialogControlRow, 25>{{
      {IDC_SWAP, BUTTON, Named("Swap"), 12, 89, 28, 24, CHILD | WS_TABSTOP | BS_PUSHBUTTON},
      {IDC_HIGH_MAP, BUTTON, NONE, 116, 87, 88, 12, CHILD | WS_TABSTOP | BS_PUSHBUTTON},
      {IDC_LOW_MAP, BUTTON, NONE, 116, 104, 88, 12, CHILD | WS_TABSTOP | BS_PUSHBUTTON},
      {IDC_HIGH_LABEL, STATIC, Named("High :"), 45, 90, 19, 8, CHILD | WS_GROUP | SS_RIGHT},
      {IDC_LOW_LABEL, STATIC, Named("Low :"), 45, 107, 20, 8, CHILD | WS_GROUP | SS_RIGHT},
      {IDC_HIGH_SWATCH, SWATCH, NONE, 68, 87, 40, 14, CHILD},
      {IDC_LOW_SWATCH, SWATCH, NONE, 68, 104, 40, 14, CHILD},
      {IDC_MAPS_HEADING, STATIC, Named("Texture Maps:"), 138, 75, 45, 8,
       CHILD | WS_GROUP | SS_LEFT},
      {IDC_BANNER, STATIC, Ordinal(IDB_BANNER), 6, 5, 205, 34, CHILD | SS_BITMAP},
      {IDC_ATTRIBUTION_LINE, STATIC, Named("Lumatide procedural texture"), 29, 39, 158, 8,
       CHILD | WS_GROUP | SS_LEFT},
      {IDC_VERSION_LINE, STATIC, Named("Version 1.0"), 58, 48, 102, 8, CHILD | WS_GROUP | SS_LEFT},
      {IDC_RIPPLES_GROUP, BUTTON, Named("Ripples"), 5, 130, 205, 50, CHILD | BS_GROUPBOX},
      {IDC_SETTINGS_GROUP, BUTTON, Named("Texture Settings:"), 5, 65, 205, 60, CHILD | BS_GROUPBOX},
      {IDC_UX_PHASE_EDIT, EDIT, NONE, 60, 145, 32, 10, CHILD | WS_TABSTOP},
      {IDC_UX_PHASE_LABEL, STATIC, Named("UX Phase:"), 10, 145, 35, 8, CHILD | WS_GROUP | SS_RIGHT},
      {IDC_UX_PHASE_SPIN, SPINNER, NONE, 93, 145, 11, 10, CHILD},
      {IDC_UX_ITER_EDIT, EDIT, NONE, 60, 160, 32, 10, CHILD | WS_TABSTOP},
      {IDC_UX_ITER_LABEL, STATIC, Named("UX Iterations:"), 10, 160, 44, 8,
       CHILD | WS_GROUP | SS_RIGHT},
      {IDC_UX_ITER_SPIN, SPINNER, NONE, 93, 160, 11, 10, CHILD},
      {IDC_VY_PHASE_EDIT, EDIT, NONE, 160, 145, 32, 10, CHILD | WS_TABSTOP},
      {IDC_VY_PHASE_LABEL, STATIC, Named("VY Phase:"), 110, 145, 34, 8,
       CHILD | WS_GROUP | SS_RIGHT},
      {IDC_VY_PHASE_SPIN, SPINNER, NONE, 193, 145, 11, 10, CHILD},
      {IDC_VY_ITER_EDIT, EDIT, NONE, 160, 160, 32, 10, CHILD | WS_TABSTOP},
      {IDC_VY_ITER_LABEL, STATIC, Named("VY Iterations:"), 110, 160, 43, 8,
       CHILD | WS_GROUP | SS_RIGHT},
      {IDC_VY_ITER_SPIN, SPINNER, NONE, 193, 160, 11, 10, CHILD},
  }};
}();

// Both outputs write names as plain quoted ASCII: UTF-16 by widening, the script unescaped;
// the script has no words for a page title or creation data, so the page has neither.
constexpr bool IsPlainScriptText(std::string_view text) {
  for (char c : text) {
    if (c < 0x20 || c > 0x7E || c == '"') return false;
  }
  return true;
}

constexpr bool TheScriptCanSayTheTable() {
  if (!IsPlainScriptText(PANEL_DIALOG.fontName) || !PANEL_DIALOG.title.empty()) return false;
  for (const DialogControlRow& row : PANEL_CONTROLS) {
    if (!IsPlainScriptText(row.windowClass.name) || !IsPlainScriptText(row.text.name) ||
        !row.creationData.empty()) {
      return false;
    }
  }
  return true;
}
static_assert(TheScriptCanSayTheTable());
