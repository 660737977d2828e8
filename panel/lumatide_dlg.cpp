#include "panel/lumatide_dlg.h"

#include <cstdint>
#include <new>

#include "host/float_convert.h"
#include "resources/resource_ids.h"
#include "texture/lumatide.h"
#include "texture/lumatide_identity.h"

LumatidePanel* LumatideDlg::Create(HWND editorWindow, MtlEditorParams* editorParams,
                                   Lumatide* texture) noexcept {
  auto* dlg = new (std::nothrow) LumatideDlg(editorWindow, editorParams, texture);
  if (dlg && !dlg->complete) {
    // The host removes a page it made for a panel that was not made.
    delete dlg;
    return nullptr;
  }
  return dlg;
}

LumatideDlg::LumatideDlg(HWND editorWindow, MtlEditorParams* editorParams,
                         Lumatide* texture) noexcept
    : editorWindow(editorWindow), editorParams(editorParams), texture(texture) {
  panelWindow = nullptr;
  inMessage = 0;
  controlsValid = 0;
  currentTime = editorParams->GetCurrentTime();
  // The page's WM_INITDIALOG binds the window and the controls before AddRollupPage returns.
  const bool made = CompletesWithinMemory([&] {
    coordPanel = texture->coordGen->CreatePanel(editorWindow, editorParams);
    panelWindow = editorParams->AddRollupPage(hInstance, IDD_LUMATIDE_PANEL, PanelWndProc,
                                              "Lumatide Setup", reinterpret_cast<LPARAM>(this),
                                              0);
  });
  complete = complete && made;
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

Class_ID LumatideDlg::GetClassIdentity() noexcept { return LUMATIDE_CLASS_ID; }

void LumatideDlg::AttachTexture(ReferenceTarget* target) noexcept {
  bool isLumatide = true;
  const Class_ID id = target->ClassID();
  // The reports cannot fail the check: one that finds no memory is not made.
  if (id.PartA() != LUMATIDE_CLASS_ID.PartA() || id.PartB() != LUMATIDE_CLASS_ID.PartB()) {
    CompletesWithinMemory([] { assert1(__LINE__, __FILE_NAME__); });
    isLumatide = false;
  }
  if (target->SuperClassCode() != TEXMAP_CLASS_CODE) {
    CompletesWithinMemory([] { assert1(__LINE__, __FILE_NAME__); });
    isLumatide = false;
  }
  // A foreign object would be read and written as if it were a texture: stay where we are.
  if (!isLumatide) return;
  if (texture) texture->panel = nullptr;
  texture = static_cast<Lumatide*>(target);
  // The texture and its panel know each other even when the coordinate panel cannot follow.
  if (coordPanel) CompletesWithinMemory([&] { coordPanel->AttachTexture(texture->coordGen); });
  texture->panel = this;
  LoadControls();
}

ReferenceTarget* LumatideDlg::GetTexture() noexcept { return texture; }

void LumatideDlg::SetCurrentTime(TimeTick t) noexcept {
  if (t == currentTime) return;
  if (coordPanel) CompletesWithinMemory([&] { coordPanel->SetCurrentTime(t); });
  currentTime = t;
  Interval scratch = NEVER;
  texture->UpdateCache(t, scratch);
  LoadControls();
  RepaintPage();
}

// Without a page there is nothing to repaint: no window would have the window system repaint
// every window there is.
void LumatideDlg::RepaintPage() noexcept {
  if (panelWindow) InvalidateRect(panelWindow, nullptr, FALSE);
}

void LumatideDlg::Reload() noexcept {
  Interval scratch = NEVER;
  texture->UpdateCache(currentTime, scratch);
  LoadControls();
}

void LumatideDlg::DeletePanel() noexcept { delete this; }

void LumatideDlg::ActivatePanel(int on) noexcept {
  for (IColorSwatch* s : swatch) {
    if (s) s->Activate(on);
  }
}

void LumatideDlg::LoadControls() noexcept {
  if (!texture) return;
  Interval scratch = NEVER;
  texture->UpdateCache(currentTime, scratch);
  const bool loaded = CompletesWithinMemory([&] {
    // Notify flag 0: loading the controls must not come back as an edit.
    const float values[4] = {texture->uxPhase, texture->uxIter, texture->vyPhase,
                             texture->vyIter};
    for (int i = 0; i < 4; ++i) {
      if (spinner[i]) spinner[i]->SetValue(values[i], 0);
    }
    for (int i = 0; i < 2; ++i) {
      if (swatch[i]) swatch[i]->SetColor(PackRGB(texture->inputColor[i]), 0);
    }
  });
  if (!loaded) {
    ControlsNotLoaded();
    return;
  }
  UpdateSubMapNames();
}

void LumatideDlg::RefreshEditorDisplay() {
  texture->DiscardDisplayHandle();
  editorParams->MaterialChanged();
}

// Each channel clamped into [0, 1], then times 255 rounded half up in double precision, so an
// unclamped setter value cannot wrap to a wrong byte.
DWORD LumatideDlg::PackRGB(Color c) noexcept {
  auto byte = [](float x) -> DWORD {
    if (!(x >= 0.0f)) x = 0.0f;
    if (x > 1.0f) x = 1.0f;
    std::int64_t n = 0;
    if (!TruncateToInt64(static_cast<double>(x) * 255.0 + 0.5, n)) return 0;
    return static_cast<DWORD>(n & 0xFF);
  };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16;
}

INT_PTR LumatideDlg::PanelWndProc(HWND window, UINT message, WPARAM wParam,
                                  LPARAM lParam) noexcept {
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
  INT_PTR result = FALSE;
  if (!CompletesWithinMemory([&] { result = dlg->PanelProc(window, message, wParam, lParam); })) {
    if (message == WM_INITDIALOG) {
      dlg->complete = false;
    } else {
      dlg->Recover();
    }
  }
  dlg->inMessage = 0;
  return result;
}

void LumatideDlg::Recover() noexcept {
  texture->validInterval.SetEmpty();
  CompletesWithinMemory([&] { RefreshEditorDisplay(); });
  MarkControlsStale();
}
