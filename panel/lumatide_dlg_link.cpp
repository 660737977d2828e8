#include "panel/lumatide_dlg.h"
#include "resources/resource_ids.h"
#include "texture/lumatide.h"

void LumatideDlg::UpdateSubMapNames() {
  static constexpr int BUTTONS[2] = {IDC_HIGH_MAP, IDC_LOW_MAP};
  for (int i = 0; i < 2; ++i) {
    TextureMap* map = texture->inputMap[i];
    const CStr name = map ? map->GetFullName() : CStr("[ Undefined ]");
    SetDlgItemTextA(panelWindow, BUTTONS[i], name.data());
  }
}
