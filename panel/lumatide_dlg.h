#pragma once
// The texture's parameter panel in the material editor.
#include "host/custom_controls.h"
#include "host/editor.h"
#include "host/memory_policy.h"
#include "host/winapi.h"
#include "texture/lumatide_panel.h"

class LumatideDlg final : public LumatidePanel {
 public:
  // The texture's panel factory: a new panel, or none when it, its page's controls or what
  // the host makes for it cannot be made; nothing of a panel not made is left.
  static LumatidePanel* Create(HWND editorWindow, MtlEditorParams* editorParams,
                               Lumatide* texture) noexcept;
  // Makes the coordinate panel and the page; complete tells whether all of it was made.
  LumatideDlg(HWND editorWindow, MtlEditorParams* editorParams, Lumatide* texture) noexcept;
  ~LumatideDlg();
  LumatideDlg(const LumatideDlg&) = delete;
  LumatideDlg& operator=(const LumatideDlg&) = delete;

  Class_ID GetClassIdentity() noexcept override;
  void AttachTexture(ReferenceTarget* target) noexcept override;
  ReferenceTarget* GetTexture() noexcept override;
  void SetCurrentTime(TimeTick t) noexcept override;
  void Reload() noexcept override;
  void DeletePanel() noexcept override;
  void ActivatePanel(int on) noexcept override;

  // What the texture calls on its panel.
  bool InMessage() const noexcept override;
  void MarkControlsStale() noexcept override;
  void LoadControls() noexcept override;
  void UpdateSubMapNames() noexcept override;

  void RefreshEditorDisplay();
  // Has the page painted again, without erasing its background.
  void RepaintPage() noexcept;
  static DWORD PackRGB(Color c) noexcept;

  // The page's messages; may throw std::bad_alloc, which PanelWndProc catches.
  INT_PTR PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR PanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  // After a message whose handling ran out of memory: the texture reads its block again, the
  // viewports and the editor render again, the controls reload at the next paint.
  void Recover() noexcept;
  // Controls that could not be loaded are loaded at a later paint.
  void ControlsNotLoaded() noexcept;

  HWND editorWindow = nullptr;
  MtlEditorParams* editorParams = nullptr;
  Lumatide* texture = nullptr;
  HWND panelWindow = nullptr;
  ISpinnerControl* spinner[4] = {nullptr, nullptr, nullptr, nullptr};
  IColorSwatch* swatch[2] = {nullptr, nullptr};
  TimeTick currentTime = 0;
  EditorPanel* coordPanel = nullptr;
  int inMessage = 0;
  int controlsValid = 0;
  int painting = 0;  // inside the page's WM_PAINT
  // Whether the page's controls and what the host made for the panel were all made.
  bool complete = true;
};
