/*
 * Makes the texture's panel through a replaceable factory and loads its controls.
 */
#include "texture/lumatide.h"

LumatidePanelFactory Lumatide::panelFactory = nullptr;

EditorPanel* Lumatide::CreatePanel(HWND editorWindow, MtlEditorParams* editorParams) noexcept {
  LumatidePanel* created = panelFactory ? panelFactory(editorWindow, editorParams, this) : nullptr;
  // A failed creation also clears any earlier panel pointer.
  panel = created;
  if (!created) return nullptr;
  created->LoadControls();
  return created;
}
