#pragma once
// The material editor as texture panels see it.
#include "host/host_api.h"
#include "host/values.h"
#include "host/winapi.h"

class ReferenceTarget;

// A texture's panel in the material editor.
class HOST_API EditorPanel {
 public:
  virtual Class_ID GetClassIdentity() = 0;
  // Moves the panel to another object of the same class.
  virtual void AttachTexture(ReferenceTarget* target) = 0;
  virtual ReferenceTarget* GetTexture() = 0;
  virtual void SetCurrentTime(TimeTick t) = 0;
  virtual void Reload() = 0;
  // Destroys the panel and frees it.
  virtual void DeletePanel() = 0;
  virtual void ActivatePanel(int on) = 0;

 protected:
  ~EditorPanel() = default;
};

class HOST_API MtlEditorParams {
 public:
  virtual TimeTick GetCurrentTime() = 0;
  // Builds a rollup page from dialog template templateId in module's resources. The page's
  // procedure receives WM_INITDIALOG with lParam param before this returns; the result is the
  // page's window.
  virtual HWND AddRollupPage(HINSTANCE module, int templateId, DLGPROC proc, const char* title,
                             LPARAM param, DWORD flags) = 0;
  // The editor's handling of a mouse message of one of its rollup pages.
  virtual void HandleMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // The edited material changed.
  virtual void MaterialChanged() = 0;

 protected:
  ~MtlEditorParams() = default;
};

// Posted to the editor window by a texture panel's map button: wParam the input index,
// lParam the texture. The editor offers that sub-map slot for choosing.
constexpr UINT EDITOR_MAP_BUTTON = 0x4402;
