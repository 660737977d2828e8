/*
 * Builds the texture's panel directly as a LumatideDlg.
 */
#include <new>

#include "panel/lumatide_dlg.h"
#include "texture/lumatide.h"

EditorPanel* Lumatide::CreatePanel(HWND editorWindow, MtlEditorParams* editorParams) {
  auto* dlg = new (std::nothrow) LumatideDlg(editorWindow, editorParams, this);
  // When allocation fails this stores null, replacing any earlier pointer.
  panel = dlg;
  if (!dlg) return nullptr;
  dlg->LoadControls();
  return dlg;
}
