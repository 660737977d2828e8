#pragma once
// The texture's parameter panel in the material editor.
#include "host/custom_controls.h"
#include "host/editor.h"
#include "host/winapi.h"
#include "texture/lumatide_panel.h"

class LumatideDlg final : public LumatidePanel {
 public:
  // The texture's panel factory: a new panel, or none when it cannot be allocated.
  static LumatidePanel* Create(HWND editorWindow, MtlEditorParams* editorParams,
                               Lumatide* texture);
  LumatideDlg(HWND editorWindow, MtlEditorParams* editorParams, Lumatide* texture);
  ~LumatideDlg();
  LumatideDlg(const LumatideDlg&) = delete;
  LumatideDlg& operator=(const LumatideDlg&) = delete;

  Class_ID GetClassIdentity() override;
  void AttachTexture(ReferenceTarget* target) override;
  ReferenceTarget* GetTexture() override;
  void SetCurrentTime(TimeTick t) override;
  void Reload() override;
  void DeletePanel() override;
  void ActivatePanel(int on) override;

  // What the texture calls on its panel.
  bool InMessage() const override;
  void MarkControlsStale() override;
  void LoadControls() override;
  void UpdateSubMapNames() override;

  void RefreshEditorDisplay();
  static DWORD PackRGB(Color c);

  INT_PTR PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR PanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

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
};
