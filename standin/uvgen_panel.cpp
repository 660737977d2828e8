#include "standin/uvgen_panel.h"

#include <cstdint>

#include "standin/material_editor.h"

namespace {
long live = 0;

// A page with no controls: a dialog template of WS_CHILD | WS_VISIBLE, no font, 217 by 24
// dialog units, no menu, class or title.
constexpr std::uint8_t COORDINATES_PAGE[] = {
    0x00, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0xD9, 0x00, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

INT_PTR CoordinatesPageProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}
}  // namespace

UVGenPanel::UVGenPanel(UVGen* generator, MtlEditorParams* params)
    : generator(generator), currentTime(params ? params->GetCurrentTime() : 0) {
  ++live;
  if (auto* editor = dynamic_cast<MaterialEditor*>(params)) {
    page = editor->AddRollupPage(COORDINATES_PAGE, CoordinatesPageProc, "Coordinates", 0);
  }
}

UVGenPanel::~UVGenPanel() { --live; }

long UVGenPanel::LiveCount() { return live; }

Class_ID UVGenPanel::GetClassIdentity() { return generator ? generator->ClassID() : Class_ID(); }

void UVGenPanel::AttachTexture(ReferenceTarget* target) {
  if (auto* g = dynamic_cast<UVGen*>(target)) generator = g;
}
