// The panel's side of its link to the texture: what the texture calls on its open panel.
#include "panel/lumatide_dlg.h"
#include "resources/resource_ids.h"
#include "texture/lumatide.h"

bool LumatideDlg::InMessage() const noexcept { return inMessage != 0; }

// The page is painted again without erasing its background; the paint reloads the controls.
void LumatideDlg::MarkControlsStale() noexcept {
  controlsValid = 0;
  RepaintPage();
}

// A name that cannot be made or that the window system cannot take is shown later.
void LumatideDlg::UpdateSubMapNames() noexcept {
  static constexpr int BUTTONS[2] = {IDC_HIGH_MAP, IDC_LOW_MAP};
  bool shown = true;
  for (int i = 0; i < 2; ++i) {
    shown = WithinMemoryOr(false, [&] {
      TextureMap* map = texture->inputMap[i];
      const CStr name = map ? map->GetFullName() : CStr("[ Undefined ]");
      return SetDlgItemTextA(panelWindow, BUTTONS[i], name.data()) != FALSE;
    }) && shown;
  }
  if (!shown) ControlsNotLoaded();
}

// Outside a paint the page asks for one. A paint that could not load them leaves them to the
// next paint without asking again, so memory that stays short cannot keep the page painting.
void LumatideDlg::ControlsNotLoaded() noexcept {
  if (painting) {
    controlsValid = 0;
  } else {
    MarkControlsStale();
  }
}
