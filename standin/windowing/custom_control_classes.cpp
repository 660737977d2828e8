/*
 * Paints the spinner, its edit field and the color swatch, and turns mouse messages on the spinner
 * into calls on its SpinnerControl. The procedures look the control up by window for each message
 * that needs it, so a window with no control bound still paints. The one gesture record is filled
 * on button down, advanced by mouse moves and cleared by EndGesture. RegisterCustomControlClass
 * ties each class name to its procedure.
 */
#include "standin/windowing/custom_control_classes.h"

#include <cstring>

#include "standin/windowing/color_swatch_control.h"
#include "standin/windowing/spinner_control.h"

namespace standin {

// The linker puts this symbol at the module's load address, which is also the module's handle.
extern "C" IMAGE_DOS_HEADER __ImageBase;  // this library's own module

namespace {
// Pixels of vertical mouse travel per spinner step while dragging.
constexpr int PIXELS_PER_STEP = 2;

// The spinner gesture in progress: there is one mouse capture at a time.
struct Gesture {
  // Null while no drag is in progress.
  HWND window = nullptr;
  // The height up to which travel has been turned into steps, not the last mouse position.
  int lastY = 0;
  // Net steps so far, up counted as positive.
  int steps = 0;
};
Gesture gesture;

// The coordinate is signed: with the mouse captured it can lie above the window, where a high word
// of 0xFFFE means -2, not 65534.
int MouseY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

// Paints the window's sunken frame and fills it; rect becomes the inside.
void Frame(HDC dc, RECT& rect, COLORREF fill) {
  DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  HBRUSH brush = CreateSolidBrush(fill);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void EndGesture(HWND window, bool keep) {
  // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at
  // once. That handler would otherwise still see a gesture and cancel one that is to be kept.
  gesture = {};
  if (GetCapture() == window) ReleaseCapture();
  if (SpinnerControl* s = SpinnerControl::Find(window)) s->Release(keep);
}

LRESULT CALLBACK SpinnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT r;
      GetClientRect(window, &r);
      RECT up = r, down = r;
      // The halves meet at the same middle line that WM_LBUTTONUP uses to tell up from down.
      up.bottom = down.top = (r.top + r.bottom) / 2;
      DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP);
      DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      SpinnerControl* s = SpinnerControl::Find(window);
      // Press is asked last, so it is not begun while another gesture runs; if it refuses, the
      // mouse is not captured.
      if (!s || gesture.window || !s->Press()) return 0;
      gesture = {window, MouseY(lParam), 0};
      SetCapture(window);
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (gesture.window != window) return 0;
      const int steps = (gesture.lastY - MouseY(lParam)) / PIXELS_PER_STEP;  // up: more
      if (steps == 0) return 0;
      // Only the pixels used up are taken off, so slow movement adds up. From 100 to 95 gives 5 /
      // 2 = 2 steps and lastY 96, leaving one pixel towards the next step.
      gesture.lastY -= steps * PIXELS_PER_STEP;
      gesture.steps += steps;
      if (SpinnerControl* s = SpinnerControl::Find(window)) s->Drag(steps);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (gesture.window != window) return 0;
      // A click without a drag steps once, up or down by the half it hit.
      if (gesture.steps == 0) {
        RECT r;
        GetClientRect(window, &r);
        if (SpinnerControl* s = SpinnerControl::Find(window)) {
          // In a window 20 pixels high, y 9 steps up and y 10 steps down.
          s->Drag(MouseY(lParam) < (r.top + r.bottom) / 2 ? 1 : -1);
        }
      }
      EndGesture(window, true);
      return 0;
    }
    case WM_RBUTTONDOWN:  // the right button cancels a drag
      if (gesture.window == window) EndGesture(window, false);
      return 0;
    // Losing the capture to another window in mid-drag cancels the gesture.
    case WM_CAPTURECHANGED:
      if (gesture.window == window) EndGesture(window, false);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      const LRESULT r = DefWindowProcA(window, message, wParam, lParam);
      // The default procedure only stores the text; without a new paint the old text would stay on
      // view.
      InvalidateRect(window, nullptr, TRUE);
      return r;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT r;
      GetClientRect(window, &r);
      Frame(dc, r, GetSysColor(COLOR_WINDOW));
      // Holds 63 characters and the terminator; longer text is drawn cut off.
      char text[64];
      const int n = GetWindowTextA(window, text, sizeof text);
      // The font is the parent's, so it is not deleted here. With no answer the device context
      // keeps its own font.
      auto font = reinterpret_cast<HFONT>(SendMessageA(GetParent(window), WM_GETFONT, 0, 0));
      HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      r.left += 2;
      DrawTextA(dc, text, n, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      if (old) SelectObject(dc, old);
      EndPaint(window, &ps);
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Mouse messages go to the default procedure too; no gesture starts here.
LRESULT CALLBACK SwatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT r;
  GetClientRect(window, &r);
  // A packed 0x00BBGGRR color is the window system's own COLORREF.
  ColorSwatchControl* swatch = ColorSwatchControl::Find(window);
  Frame(dc, r, swatch ? swatch->GetColor() : GetSysColor(COLOR_BTNFACE));
  EndPaint(window, &ps);
  return 0;
}
}  // namespace

void RegisterCustomControlClass(const char* name) {
  // The comparison is exact, and any name but these two gets the swatch's procedure.
  WNDPROC proc = std::strcmp(name, "SpinnerControl") == 0 ? SpinnerProc
                 : std::strcmp(name, "CustEdit") == 0     ? EditProc
                                                          : SwatchProc;
  WNDCLASSA wc{};
  // Without this style only windows created with this module's handle would find the class.
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.hInstance = reinterpret_cast<HINSTANCE>(&__ImageBase);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClassA(&wc);  // fails harmlessly when the class exists
}

}  // namespace standin
