// The page's message sequence on the platform's own window system, for scripts/trace-platform:
// built for Windows, run under Wine, it prints the trace that the stand-in is compared with.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/standin/windowing/page_sequence.h"

namespace {
// Every message that reaches a window procedure of this thread, with its nesting: sent ones
// through the hooks, posted and paint messages through the pump.
std::vector<RawMessage> recorded;
bool tracing = false;
int depth = 0;

void Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool dispatched) {
  if (!tracing) return;
  std::string text;
  if (message == WM_SETTEXT && lParam) text = reinterpret_cast<const char*>(lParam);
  recorded.push_back({window, message, wParam, lParam, depth, dispatched, text});
}

LRESULT CALLBACK BeforeProcedure(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    Record(m->hwnd, m->message, m->wParam, m->lParam, false);
    ++depth;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK AfterProcedure(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) --depth;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

class Platform : public PageSystem {
 public:
  Platform() {
    module = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = Plain;
    wc.hInstance = module;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    // The host's custom controls, as plain windows: they stand in the template by name.
    for (const char* name : {"Editor", "ColorSwatch", "CustEdit", "SpinnerControl"}) {
      wc.lpszClassName = name;
      RegisterClassA(&wc);
    }
    SetWindowsHookExA(WH_CALLWNDPROC, BeforeProcedure, nullptr, GetCurrentThreadId());
    SetWindowsHookExA(WH_CALLWNDPROCRET, AfterProcedure, nullptr, GetCurrentThreadId());
  }
  HWND MakeEditor() override {
    return CreateWindowExA(0, "Editor", "Material Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                           0, 400, 700, nullptr, nullptr, module, nullptr);
  }
  HWND MakePage(const std::vector<std::uint8_t>& dialogTemplate, HWND parent, DLGPROC proc,
                LPARAM param) override {
    return CreateDialogIndirectParamA(
        module, reinterpret_cast<LPCDLGTEMPLATEA>(dialogTemplate.data()), parent, proc, param);
  }
  void Pump() override {
    MSG msg;
    // Bounded: a window that is never validated would be painted for ever.
    for (int n = 0; n < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
      Record(msg.hwnd, msg.message, msg.wParam, msg.lParam, true);
      ++depth;
      DispatchMessageA(&msg);
      --depth;
    }
  }
  void StartTrace() override {
    recorded.clear();
    tracing = true;
  }
  std::vector<RawMessage> StopTrace() override {
    tracing = false;
    return std::move(recorded);
  }

 private:
  HINSTANCE module = nullptr;
};
}  // namespace

int main() {
  Platform platform;
  for (const std::string& line : RunPageSequence(platform)) std::printf("%s\n", line.c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}
