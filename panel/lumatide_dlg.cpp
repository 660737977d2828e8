#include "panel/lumatide_dlg.h"

#include <cstdint>
#include <new>

#include "host/float_convert.h"
#include "resources/resource_ids.h"
#include "texture/lumatide.h"
#include "texture/lumatide_identity.h"

LumatidePanel* LumatideDlg::Create(HWND editorWindow, MtlEditorParams* editorParams,
                                   Lumatide* texture) {
  return new (std::nothrow) LumatideDlg(editorWindow, editorParams, texture);
}

LumatideDlg::LumatideDlg(HWND editorWindow, MtlEditorParams* editorParams, Lumatide* texture)
    : editorWindow(editorWindow), editorParams(editorParams), texture(texture) {
  panelWindow = nullptr;
  inMessage = 0;
  controlsValid = 0;
  currentTime = editorParams->GetCurrentTime();
  coordPanel = texture->coordGen->CreatePanel(editorWindow, editorParams);
  // The page's WM_INITDIALOG binds the window and the controls before this returns.
  panelWindow = editorParams->AddRollupPage(hInstance, IDD_LUMATIDE_PANEL, PanelWndProc,
                                            "Lumatide Setup", reinterpret_cast<LPARAM>(this), 0);
}

LumatideDlg::~LumatideDlg() {
  if (texture) texture->panel = nullptr;
  for (ISpinnerControl* s : spinner) {
    if (s) ReleaseISpinner(s);
  }
  for (IColorSwatch* s : swatch) {
    if (s) ReleaseIColorSwatch(s);
  }
  SetWindowLongPtrA(panelWindow, GWLP_USERDATA, 0);
  if (coordPanel) coordPanel->DeletePanel();
  panelWindow = nullptr;
}

Class_ID LumatideDlg::GetClassIdentity() { return LUMATIDE_CLASS_ID; }

void LumatideDlg::AttachTexture(ReferenceTarget* target) {
  bool isLumatide = true;
  const Class_ID id = target->ClassID();
  if (id.PartA() != LUMATIDE_CLASS_ID.PartA() || id.PartB() != LUMATIDE_CLASS_ID.PartB()) {
    assert1(__LINE__, __FILE_NAME__);
    isLumatide = false;
  }
  if (target->SuperClassCode() != TEXMAP_CLASS_CODE) {
    assert1(__LINE__, __FILE_NAME__);
    isLumatide = false;
  }
  // A foreign object would be read and written as if it were a texture: stay where we are.
  if (!isLumatide) return;
  if (texture) texture->panel = nullptr;
  texture = static_cast<Lumatide*>(target);
  if (coordPanel) coordPanel->AttachTexture(texture->coordGen);
  texture->panel = this;
  LoadControls();
}

ReferenceTarget* LumatideDlg::GetTexture() { return texture; }

void LumatideDlg::SetCurrentTime(TimeTick t) {
  if (t == currentTime) return;
  if (coordPanel) coordPanel->SetCurrentTime(t);
  currentTime = t;
  Interval scratch = NEVER;
  texture->UpdateCache(t, scratch);
  LoadControls();
  InvalidateRect(panelWindow, nullptr, FALSE);
}

void LumatideDlg::Reload() {
  Interval scratch = NEVER;
  texture->UpdateCache(currentTime, scratch);
  LoadControls();
}

void LumatideDlg::DeletePanel() { delete this; }

void LumatideDlg::ActivatePanel(int on) {
  for (IColorSwatch* s : swatch) {
    if (s) s->Activate(on);
  }
}

void LumatideDlg::LoadControls() {
  if (!texture) return;
  Interval scratch = NEVER;
  texture->UpdateCache(currentTime, scratch);
  // Notify flag 0: loading the controls must not come back as an edit.
  const float values[4] = {texture->uxPhase, texture->uxIter, texture->vyPhase, texture->vyIter};
  for (int i = 0; i < 4; ++i) {
    if (spinner[i]) spinner[i]->SetValue(values[i], 0);
  }
  for (int i = 0; i < 2; ++i) {
    if (swatch[i]) swatch[i]->SetColor(PackRGB(texture->inputColor[i]), 0);
  }
  UpdateSubMapNames();
}

void LumatideDlg::RefreshEditorDisplay() {
  texture->DiscardDisplayHandle();
  editorParams->MaterialChanged();
}

// Each channel clamped into [0, 1], then times 255 rounded half up in double precision, so an
// unclamped setter value cannot wrap to a wrong byte.
DWORD LumatideDlg::PackRGB(Color c) {
  auto byte = [](float x) -> DWORD {
    if (!(x >= 0.0f)) x = 0.0f;
    if (x > 1.0f) x = 1.0f;
    std::int64_t n = 0;
    if (!TruncateToInt64(static_cast<double>(x) * 255.0 + 0.5, n)) return 0;
    return static_cast<DWORD>(n & 0xFF);
  };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16;
}

INT_PTR LumatideDlg::PanelWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LumatideDlg* dlg = nullptr;
  if (message == WM_INITDIALOG) {
    dlg = reinterpret_cast<LumatideDlg*>(lParam);
    if (!dlg) return 0;
    dlg->panelWindow = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, lParam);
  } else {
    dlg = reinterpret_cast<LumatideDlg*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!dlg) return 0;
  }
  dlg->inMessage = 1;
  const INT_PTR result = dlg->PanelProc(window, message, wParam, lParam);
  dlg->inMessage = 0;
  return result;
}
