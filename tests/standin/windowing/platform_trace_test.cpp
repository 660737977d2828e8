// The stand-in gives the panel page the messages the platform gives it: the page's sequence
// run here is compared, line by line, with the platform's trace of the same sequence.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/custom_controls.h"
#include "standin/windowing/dialog_builder.h"
#include "standin/windowing/window_system.h"
#include "tests/standin/windowing/page_sequence.h"

using namespace standin;

namespace {
LRESULT EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Passes the sequence's calls to the one WindowSystem of the process. Its classes and windows
// therefore outlive a StandIn object.
class StandIn : public PageSystem {
 public:
  HWND MakeEditor() override {
    InitCustomControls(nullptr);
    // The class may still be registered from an earlier StandIn in the same process.
    if (!ws.FindClass("Editor")) ws.RegisterClass("Editor", EditorProc);
    WindowDesc desc;
    desc.className = "Editor";
    desc.rect = RECT{0, 0, 400, 700};
    desc.style = WS_VISIBLE;
    return ws.Create(desc);
  }
  HWND MakePage(const std::vector<std::uint8_t>& dialogTemplate, HWND parent, DLGPROC proc,
                LPARAM param) override {
    std::string error;
    const HWND page = CreateDialogFromTemplate(dialogTemplate, parent, proc, param, error);
    // Only notes the failure: the null page goes back to RunPageSequence, which ends its trace
    // with "no page".
    EXPECT_TRUE(page) << error;
    return page;
  }
  void Pump() override { ws.PumpMessages(); }
  void StartTrace() override { ws.StartTrace(); }
  std::vector<RawMessage> StopTrace() override {
    std::vector<RawMessage> raw;
    for (const TracedMessage& m : ws.StopTrace()) {
      // Filled by position, so the order must match the fields of RawMessage.
      raw.push_back({m.window, m.message, m.wParam, m.lParam, m.depth, m.dispatched, m.text});
    }
    return raw;
  }

 private:
  WindowSystem& ws = WindowSystem::Instance();
};

// A file that cannot be opened gives no lines, which the test reports together with the path.
std::vector<std::string> PlatformTrace() {
  std::vector<std::string> lines;
  std::ifstream in(PLATFORM_PAGE_TRACE);
  for (std::string line; std::getline(in, line);) {
    // Lines starting with # are remarks in the file; no line of a trace starts that way.
    if (!line.starts_with("#")) lines.push_back(line);
  }
  return lines;
}

TEST(PlatformTrace, ThePanelPageGetsThePlatformsMessagesInThePlatformsOrder) {
  const std::vector<std::string> platform = PlatformTrace();
  ASSERT_FALSE(platform.empty()) << "no trace in " << PLATFORM_PAGE_TRACE;
  StandIn standIn;
  const std::vector<std::string> ours = RunPageSequence(standIn);
  // The first difference, under the heading of its step.
  std::string step;
  // Stops at the first difference, since one extra message would shift every line after it. Only
  // the common length is compared here; a trace that merely ends early is caught by the size check
  // below.
  for (std::size_t i = 0; i < std::min(ours.size(), platform.size()); ++i) {
    // Taken before the comparison, so a differing heading is reported under its own step.
    if (platform[i].starts_with("==")) step = platform[i];
    ASSERT_EQ(ours[i], platform[i]) << "line " << i + 1 << " of the trace, in step " << step;
  }
  EXPECT_EQ(ours.size(), platform.size());
  // Counts the windows of the whole process, so one left by an earlier test would show here too.
  EXPECT_EQ(WindowSystem::Instance().WindowCount(), 0u) << "windows left behind";
}
}  // namespace
