// The window-system calls of the host and its plug-ins, answered by the stand-in's window
// manager. Like the window system's own calls they never throw: running out of memory fails
// the call as any other failure does.
#include <algorithm>
#include <cstring>
#include <optional>

#include "host/memory_policy.h"
#include "host/winapi.h"
#include "standin/windowing/dialog_builder.h"
#include "standin/windowing/window_system.h"

using namespace standin;

namespace {
WindowSystem& Windows() { return WindowSystem::Instance(); }
int commonControlsCalls = 0;

// Copies text cut to fit, always terminated; gives the length copied.
int CopyOut(const std::string& text, char* out, int capacity) {
  if (!out || capacity <= 0) return 0;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(capacity) - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}
}  // namespace

int standin::InitCommonControlsCalls() {
  return commonControlsCalls;
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  if (index == DWLP_MSGRESULT) {
    const LONG_PTR previous = Windows().MessageResult(window);
    return Windows().SetMessageResult(window, value) ? previous : 0;
  }
  if (index != GWLP_USERDATA) return 0;
  return Windows().SetUserData(window, value);
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  if (index == DWLP_MSGRESULT) return Windows().MessageResult(window);
  if (index != GWLP_USERDATA) return 0;
  return Windows().UserData(window);
}

HWND GetDlgItem(HWND dialog, int id) { return Windows().Child(dialog, id); }

BOOL SetDlgItemTextA(HWND dialog, int id, const char* text) {
  return WithinMemoryOr(FALSE, [&] {
    const HWND control = Windows().Child(dialog, id);
    if (!control) return FALSE;
    const LPARAM caption = reinterpret_cast<LPARAM>(text ? text : "");
    return Windows().Send(control, WM_SETTEXT, 0, caption) != 0 ? TRUE : FALSE;
  });
}

UINT GetDlgItemTextA(HWND dialog, int id, char* text, int capacity) {
  if (text && capacity > 0) text[0] = '\0';
  const HWND control = Windows().Child(dialog, id);
  return static_cast<UINT>(
      Windows()
          .Read(control, [&](const Window& w) { return CopyOut(w.text, text, capacity); })
          .value_or(0));
}

BOOL SetWindowTextA(HWND window, const char* text) {
  return WithinMemoryOr(FALSE,
                        [&] { return Windows().SetText(window, text ? text : "") ? TRUE : FALSE; });
}

int GetDlgCtrlID(HWND window) {
  return Windows().Read(window, [](const Window& w) { return w.id; }).value_or(0);
}

HWND GetParent(HWND window) {
  return Windows().Read(window, [](const Window& w) { return w.parent; }).value_or(nullptr);
}

int GetClassNameA(HWND window, char* name, int capacity) {
  if (name && capacity > 0) name[0] = '\0';
  return Windows()
      .Read(window, [&](const Window& w) { return CopyOut(w.className, name, capacity); })
      .value_or(0);
}

BOOL InvalidateRect(HWND window, const RECT*, BOOL erase) {
  // The whole window is painted either way: the stand-in keeps no update region.
  return Windows().Invalidate(window, erase != FALSE) ? TRUE : FALSE;
}

BOOL ValidateRect(HWND window, const RECT*) {
  return Windows().Validate(window) ? TRUE : FALSE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  PAINTSTRUCT local;
  return Windows().BeginPaint(window, paint ? *paint : local);
}

BOOL EndPaint(HWND window, const PAINTSTRUCT*) { return Windows().Exists(window) ? TRUE : FALSE; }

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return WithinMemoryOr(
      FALSE, [&] { return Windows().Post(window, message, wParam, lParam) ? TRUE : FALSE; });
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return WithinMemoryOr(LRESULT{0},
                        [&] { return Windows().Send(window, message, wParam, lParam); });
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Windows().DefaultProcedure(window, message, wParam, lParam);
}

void InitCommonControls() { ++commonControlsCalls; }

BOOL DestroyWindow(HWND window) { return Windows().Destroy(window) ? TRUE : FALSE; }

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  return WithinMemoryOr(HWND{},
                        [&] { return Windows().NextTabStop(dialog, control, previous != FALSE); });
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  const std::optional<DialogBaseUnits> units = Windows().Read(
      dialog, [](const Window& w) { return DialogBaseUnits{w.baseUnitX, w.baseUnitY}; });
  if (!rect || !units || units->x == 0) return FALSE;
  *rect = DialogUnitsToPixels(*rect, *units);
  return TRUE;
}
