#include "standin/windowing/window_system.h"

#include <optional>

namespace standin {

namespace {
// The low bits of a button's or a static control's style name its kind.
constexpr std::uint32_t KIND_MASK = 0x1F;

// Asks the parent for the colors to paint the control with, as a control does on each paint.
void AskForColors(HWND control, UINT message) {
  const std::optional<Window> w = WindowSystem::Instance().Find(control);
  if (!w || !w->parent) return;
  SendMessageA(w->parent, message, reinterpret_cast<WPARAM>(control),
               reinterpret_cast<LPARAM>(control));
}

void Paint(HWND control, UINT colorMessage) {
  PAINTSTRUCT paint;
  BeginPaint(control, &paint);
  AskForColors(control, colorMessage);
  EndPaint(control, &paint);
}

bool Visible(HWND window) {
  const std::optional<Window> w = WindowSystem::Instance().Find(window);
  return w && (w->style & WS_VISIBLE);
}

// WM_SETFONT and WM_GETFONT, which both control classes keep alike.
bool KeepFont(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  WindowSystem& ws = WindowSystem::Instance();
  if (message == WM_SETFONT) {
    ws.SetFont(window, reinterpret_cast<HFONT>(wParam));
    if (LOWORD(static_cast<std::uintptr_t>(lParam))) InvalidateRect(window, nullptr, TRUE);
    result = 0;
    return true;
  }
  if (message == WM_GETFONT) {
    const std::optional<Window> w = ws.Find(window);
    result = w ? reinterpret_cast<LRESULT>(w->font) : 0;
    return true;
  }
  return false;
}
}  // namespace

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (KeepFont(window, message, wParam, lParam, result)) return result;
  const std::optional<Window> w = WindowSystem::Instance().Find(window);
  const bool groupBox = w && (w->style & KIND_MASK) == BS_GROUPBOX;
  const UINT colors = groupBox ? WM_CTLCOLORSTATIC : WM_CTLCOLORBTN;
  switch (message) {
    case WM_PAINT:
      Paint(window, colors);
      return 0;
    case WM_SETTEXT:
      // The old text is cleared first; a group box is painted later, any other button now.
      if (Visible(window)) AskForColors(window, colors);
      result = DefWindowProcA(window, message, wParam, lParam);
      if (groupBox) {
        InvalidateRect(window, nullptr, TRUE);
      } else if (Visible(window)) {
        AskForColors(window, colors);
      }
      return result;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (KeepFont(window, message, wParam, lParam, result)) return result;
  switch (message) {
    case WM_PAINT:
      Paint(window, WM_CTLCOLORSTATIC);
      return 0;
    case WM_SETTEXT:
      // The new text is painted at once.
      result = DefWindowProcA(window, message, wParam, lParam);
      if (Visible(window)) AskForColors(window, WM_CTLCOLORSTATIC);
      return result;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace standin
