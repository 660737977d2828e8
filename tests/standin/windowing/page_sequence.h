#pragma once
// One sequence of window-system calls on the panel's page (template 1038): create it in an
// editor window, pump, set a caption, invalidate, paint in the ways a procedure can, ask for
// results, invalidate every window, destroy it. It runs on the stand-in and, built for
// Windows, on the platform itself; both give their messages as text in one form, so the two
// traces can be compared line by line.
#include <cstdint>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include "host/winapi.h"
#endif
#include "tests/standin/windowing/panel_page_template.h"

// A message as a window procedure received it: nesting counts every message being handled.
struct RawMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  int depth;
  bool dispatched;   // from the message pump; otherwise sent
  std::string text;  // WM_SETTEXT's text
};

// What differs between the stand-in and the platform.
class PageSystem {
 public:
  virtual ~PageSystem() = default;
  // A visible top-level window whose procedure leaves everything to DefWindowProc.
  virtual HWND MakeEditor() = 0;
  virtual HWND MakePage(const std::vector<std::uint8_t>& dialogTemplate, HWND parent,
                        DLGPROC proc, LPARAM param) = 0;
  // Delivers what is posted and what waits for painting, until nothing is left.
  virtual void Pump() = 0;
  virtual void StartTrace() = 0;
  virtual std::vector<RawMessage> StopTrace() = 0;
};

// Runs the sequence and gives its trace: a line per message that the page, its controls or
// the editor received among those the page's life is made of, indented by nesting among them,
// under a heading per step.
std::vector<std::string> RunPageSequence(PageSystem& system);
