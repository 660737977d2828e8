#pragma once
// What the texture calls on its open panel. The panel class lives above the texture: the
// library hands the texture a factory for it when the class descriptor is made.
#include "host/editor.h"
#include "host/winapi.h"

class Lumatide;

class LumatidePanel : public EditorPanel {
 public:
  // Whether the panel is inside its own message handling: a change then comes from its edit.
  virtual bool InMessage() const noexcept = 0;
  // The controls may no longer show the texture's values: reload them at the next paint.
  virtual void MarkControlsStale() noexcept = 0;
  // Copies the texture's values at the panel's time into the controls; what cannot be shown
  // for want of memory is shown at a later paint.
  virtual void LoadControls() noexcept = 0;
  // Shows the sub-maps' names on the map buttons, or at a later paint, as above.
  virtual void UpdateSubMapNames() noexcept = 0;

 protected:
  ~LumatidePanel() = default;
};

// Makes the panel of texture in the editor, or none when it cannot be made whole (nothing of
// it is then left). The texture learns of the panel only when this returns.
using LumatidePanelFactory = LumatidePanel* (*)(HWND editorWindow, MtlEditorParams* editorParams,
                                                Lumatide* texture) noexcept;
