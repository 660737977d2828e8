// The panel's page as the window system treats it: the messages that come before
// WM_INITDIALOG, the first paint, destruction, and a panel that got no page at all.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "panel_fixture.h"

namespace panel_test {
namespace {

std::vector<TracedMessage> To(const std::vector<TracedMessage>& trace, HWND window) {
  std::vector<TracedMessage> of;
  for (const TracedMessage& m : trace) {
    if (m.window == window) of.push_back(m);
  }
  return of;
}

TEST_F(PanelTest, ThePagesFontComesBeforeItsPanelAndEveryControlHasItAtInitDialog) {
  WindowSystem& ws = WindowSystem::Instance();
  ws.StartTrace();
  Open();
  const std::vector<TracedMessage> trace = ws.StopTrace();
  // The page's first message finds no panel yet; the panel binds at WM_INITDIALOG as ever.
  const std::vector<TracedMessage> toPage = To(trace, page);
  ASSERT_GE(toPage.size(), 2u);
  EXPECT_EQ(toPage[0].message, WM_SETFONT);
  EXPECT_EQ(toPage[1].message, WM_INITDIALOG);
  const auto init = std::find(trace.begin(), trace.end(), toPage[1]);
  const std::vector<HWND> controls = ws.Find(page)->children;
  ASSERT_EQ(controls.size(), 25u);
  for (HWND control : controls) {
    const auto font = std::find_if(trace.begin(), init, [&](const TracedMessage& m) {
      return m.window == control && m.message == WM_SETFONT;
    });
    ASSERT_NE(font, init) << "control " << ws.Find(control)->id;
    EXPECT_EQ(font->wParam, toPage[0].wParam) << "the page's own font";
  }
  EXPECT_EQ(dlg->spinner[3], &Spinner(IDC_VY_ITER_SPIN));
  EXPECT_EQ(dlg->swatch[1], &Swatch(IDC_LOW_SWATCH));
}

TEST_F(PanelTest, ThePagesFirstPaintComesAtTheNextPumpAndReloadsTheControlsOnce) {
  WindowSystem& ws = WindowSystem::Instance();
  Open();
  EXPECT_EQ(PageWindow().paintCount, 0) << "nothing is painted before the pump";
  Spinner(IDC_UX_PHASE_SPIN).SetValue(42.0f, 0);
  ws.StartTrace();
  Pump();
  const std::vector<TracedMessage> trace = ws.StopTrace();
  EXPECT_EQ(PageWindow().paintCount, 1);
  EXPECT_EQ(dlg->controlsValid, 1);
  EXPECT_EQ(Spinner(IDC_UX_PHASE_SPIN).GetFloatValue(), 1.5f) << "reloaded by the paint";
  // Inside the page's paint the map buttons take their captions, each repainted at once.
  const auto paint = std::find_if(trace.begin(), trace.end(), [&](const TracedMessage& m) {
    return m.window == page && m.message == WM_PAINT;
  });
  ASSERT_NE(paint, trace.end());
  std::vector<HWND> captioned;
  for (auto m = paint + 1; m != trace.end() && m->depth > paint->depth; ++m) {
    if (m->message != WM_SETTEXT) continue;
    captioned.push_back(m->window);
    EXPECT_EQ(m->text, UNDEFINED);
    ASSERT_NE(m + 1, trace.end());
    EXPECT_EQ((m + 1)->message, WM_CTLCOLORBTN);
    EXPECT_EQ((m + 1)->depth, m->depth + 1);
  }
  EXPECT_EQ(captioned,
            (std::vector<HWND>{GetDlgItem(page, IDC_HIGH_MAP), GetDlgItem(page, IDC_LOW_MAP)}));
  EXPECT_EQ(Text(IDC_HIGH_MAP), UNDEFINED);
  // Every control of the page is painted once, after the page.
  const std::vector<HWND> controls = ws.Find(page)->children;
  for (HWND control : controls) {
    EXPECT_EQ(ws.Find(control)->paintCount, 1) << ws.Find(control)->id;
  }
  EXPECT_TRUE(ws.UnvalidatedWindows().empty());
  EXPECT_EQ(Pump(), 0);
}

// The panel's FALSE for every message but WM_INITDIALOG leaves each to the dialog's default
// processing, which gives the result: the page's font, an erased background, a validated page.
TEST_F(PanelTest, ThePanelLeavesItsPagesMessagesToTheDialogsDefaultProcessing) {
  WindowSystem& ws = WindowSystem::Instance();
  ws.StartTrace();
  Open();
  const std::vector<TracedMessage> toPage = To(ws.StopTrace(), page);
  ASSERT_FALSE(toPage.empty());
  EXPECT_EQ(SendMessageA(page, WM_GETFONT, 0, 0), static_cast<LRESULT>(toPage[0].wParam));
  EXPECT_EQ(SendMessageA(page, WM_ERASEBKGND, 0, 0), 1);
  Pump();
  InvalidateRect(page, nullptr, FALSE);
  EXPECT_EQ(SendMessageA(page, WM_PAINT, 0, 0), 0);
  EXPECT_FALSE(PageWindow().paintPending) << "the default processing validated the page";
  EXPECT_EQ(dlg->inMessage, 0);
}

// A host may destroy the page before it deletes the panel: the page's last messages reach the
// panel through the user data it stored, and the panel goes cleanly afterwards.
TEST_F(PanelTest, APageDestroyedBeforeItsPanelLeavesThePanelWhole) {
  WindowSystem& ws = WindowSystem::Instance();
  Open();
  Pump();
  ws.StartTrace();
  EXPECT_EQ(DestroyWindow(page), TRUE);
  std::vector<UINT> heard;
  for (const TracedMessage& m : To(ws.StopTrace(), page)) heard.push_back(m.message);
  EXPECT_EQ(heard, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(dlg->inMessage, 0);
  EXPECT_EQ(texture->panel, dlg);
  // A change now reaches a panel whose page is gone; closing the editor deletes it.
  texture->paramBlock->SetValue(PARAM_UX_PHASE, 0, 3.0f);
  EXPECT_EQ(dlg->controlsValid, 0);
  editor->CloseTexture();
  EXPECT_EQ(texture->panel, nullptr);
}

// Without a page, invalidating the panel's window would invalidate every window there is.
TEST_F(PanelTest, APanelWithoutAPageRepaintsNoOtherWindow) {
  WindowSystem& ws = WindowSystem::Instance();
  MaterialEditor bare([](HINSTANCE, std::uint16_t, std::uint16_t) {
    return std::span<const std::uint8_t>();
  });
  auto* panel = static_cast<LumatideDlg*>(bare.OpenTexture(texture));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->panelWindow, nullptr);
  Pump();
  bare.SetCurrentTime(2400);
  texture->paramBlock->SetValue(PARAM_UX_PHASE, 2400, 3.0f);
  EXPECT_EQ(panel->controlsValid, 0);
  EXPECT_EQ(ws.Find(bare.Window())->paintPending, false);
  EXPECT_EQ(ws.Find(editor->Window())->paintPending, false);
  for (const MaterialEditor::RollupPage& p : bare.RollupPages()) {
    EXPECT_FALSE(ws.Find(p.window)->paintPending) << p.title;
  }
  EXPECT_EQ(Pump(), 0);
  bare.CloseTexture();
}

}  // namespace
}  // namespace panel_test
