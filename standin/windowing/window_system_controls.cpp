#include "standin/windowing/window_system.h"

namespace standin {

namespace {
// The low bits of a button's or a static control's style name its kind.
constexpr std::uint32_t KIND_MASK = 0x1F;

// Asks the parent for the colors to paint the control with, as a control does on each paint.
void AskForColors(HWND control, UINT message) {
  const HWND parent = WindowSystem::Instance()
                          .Read(control, [](const Window& w) { return w.parent; })
                          .value_or(nullptr);
  if (!parent) return;
  SendMessageA(parent, message, reinterpret_cast<WPARAM>(control),
               reinterpret_cast<LPARAM>(control));
}

void Paint(HWND control, UINT colorMessage) {
  PAINTSTRUCT paint;
  BeginPaint(control, &paint);
  AskForColors(control, colorMessage);
  EndPaint(control, &paint);
}

bool Visible(HWND window) {
  return WindowSystem::Instance()
      .Read(window, [](const Window& w) { return (w.style & WS_VISIBLE) != 0; })
      .value_or(false);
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
    result = reinterpret_cast<LRESULT>(
        ws.Read(window, [](const Window& w) { return w.font; }).value_or(nullptr));
    return true;
  }
  return false;
}
}  // namespace

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (KeepFont(window, message, wParam, lParam, result)) return result;
  const bool groupBox =
      WindowSystem::Instance()
          .Read(window, [](const Window& w) { return (w.style & KIND_MASK) == BS_GROUPBOX; })
          .value_or(false);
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
