// The panel's side of its link to the texture: what the texture calls on its open panel.
#include "panel/lumatide_dlg.h"
#include "resources/resource_ids.h"
#include "texture/lumatide.h"

bool LumatideDlg::InMessage() const noexcept { return inMessage != 0; }

// The page is painted again without erasing its background; the paint reloads the controls.
void LumatideDlg::MarkControlsStale() noexcept {
  controlsValid = 0;
  InvalidateRect(panelWindow, nullptr, FALSE);
}

void LumatideDlg::UpdateSubMapNames() noexcept {
  static constexpr int BUTTONS[2] = {IDC_HIGH_MAP, IDC_LOW_MAP};
  const bool shown = CompletesWithinMemory([&] {
    for (int i = 0; i < 2; ++i) {
      TextureMap* map = texture->inputMap[i];
      const CStr name = map ? map->GetFullName() : CStr("[ Undefined ]");
      SetDlgItemTextA(panelWindow, BUTTONS[i], name.data());
    }
  });
  if (!shown) MarkControlsStale();
}
