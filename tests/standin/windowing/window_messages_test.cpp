// The order and the results of the messages a page gets from the window system: its font
// before WM_INITDIALOG, paints until validated, destruction parent and children in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/custom_controls.h"
#include "standin/windowing/window_system.h"
#include "tests/standin/windowing/recording_dialog.h"

using namespace standin;

namespace {
class WindowMessages : public WindowSystemTest {};

// The page of SmallPage with a control that is not visible.
DialogPage PageWithHiddenControl() {
  DialogPage t = SmallPage();
  t.controls.push_back({1150, BUTTON_CLASS, Named("Hidden"), 5, 5, 20, 20, WS_CHILD});
  return t;
}

std::vector<TracedMessage> Only(const std::vector<TracedMessage>& trace, UINT message) {
  std::vector<TracedMessage> of;
  for (const TracedMessage& m : trace) {
    if (m.message == message) of.push_back(m);
  }
  return of;
}

TEST_F(WindowMessages, TheTemplatesFontReachesTheDialogAndEveryControlBeforeInitDialog) {
  ws.StartTrace();
  const HWND page = Make(PageWithHiddenControl());
  const std::vector<TracedMessage> trace = ws.StopTrace();
  const std::vector<HWND> controls = ws.Find(page)->children;  // a copy
  ASSERT_EQ(controls.size(), 6u);

  // The dialog first, then each control in template order, hidden ones too.
  const std::vector<TracedMessage> fonts = Only(trace, WM_SETFONT);
  ASSERT_EQ(fonts.size(), 7u);
  const WPARAM font = fonts[0].wParam;
  EXPECT_NE(font, 0u);
  EXPECT_EQ(fonts[0].window, page);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    EXPECT_EQ(fonts[i + 1].window, controls[i]) << i;
    EXPECT_EQ(fonts[i + 1].wParam, font) << i;
    EXPECT_EQ(fonts[i + 1].lParam, 0) << "no redraw while the dialog is being made";
  }
  const auto init = std::find_if(trace.begin(), trace.end(), [](const TracedMessage& m) {
    return m.message == WM_INITDIALOG;
  });
  ASSERT_NE(init, trace.end());
  EXPECT_GT(init - trace.begin(), fonts.back().depth) << "WM_INITDIALOG after the fonts";
  EXPECT_EQ(std::count_if(init, trace.end(), [](const TracedMessage& m) {
              return m.message == WM_SETFONT;
            }),
            0);
  // The system's controls and the dialog keep the font; a second dialog gets a font of its own.
  EXPECT_EQ(SendMessageA(GetDlgItem(page, 1132), WM_GETFONT, 0, 0), static_cast<LRESULT>(font));
  EXPECT_EQ(SendMessageA(GetDlgItem(page, 1145), WM_GETFONT, 0, 0), static_cast<LRESULT>(font));
  EXPECT_EQ(SendMessageA(page, WM_GETFONT, 0, 0), static_cast<LRESULT>(font));
  const HWND second = Make(SmallPage());
  EXPECT_NE(SendMessageA(second, WM_GETFONT, 0, 0), static_cast<LRESULT>(font));

  // Without DS_SETFONT the system font stays: no WM_SETFONT at all.
  DialogPage plain = SmallPage();
  plain.header.style = SHOWN;
  ws.StartTrace();
  Make(plain);
  EXPECT_TRUE(Only(ws.StopTrace(), WM_SETFONT).empty());
}

TEST_F(WindowMessages, VisibleControlsArePaintedAtTheNextPumpAfterTheirPage) {
  ws.StartTrace();
  const HWND page = Make(PageWithHiddenControl());
  // Shown once initialised: its background is erased at once, its paint waits for the pump.
  const std::vector<TracedMessage> made = ws.StopTrace();
  const std::vector<TracedMessage> erased = Only(made, WM_ERASEBKGND);
  ASSERT_EQ(erased.size(), 1u);
  EXPECT_EQ(erased[0].window, page);
  EXPECT_TRUE(Only(made, WM_PAINT).empty());

  ws.StartTrace();
  ws.PumpMessages();
  const std::vector<TracedMessage> paints = Only(ws.StopTrace(), WM_PAINT);
  std::vector<HWND> painted;
  for (const TracedMessage& m : paints) painted.push_back(m.window);
  std::vector<HWND> expected{page};
  for (int id : {1132, 1145, 1099, 1100, 1135}) expected.push_back(GetDlgItem(page, id));
  EXPECT_EQ(painted, expected) << "each visible window once, the page first; not the hidden one";
  EXPECT_EQ(ws.Find(GetDlgItem(page, 1150))->paintCount, 0);
  EXPECT_EQ(ws.PumpMessages(), 0);

  // A window made visible into a page that is shown already waits for its own paint.
  WindowDesc late;
  late.className = "Static";
  late.style = SHOWN;
  late.parent = page;
  const HWND added = ws.Create(late);
  EXPECT_EQ(ws.PumpMessages(), 1);
  EXPECT_EQ(ws.Find(added)->paintCount, 1);
}

// The system's controls ask their page for colors when they paint: buttons with
// WM_CTLCOLORBTN, static controls with WM_CTLCOLORSTATIC, the control in lParam.
TEST_F(WindowMessages, PaintedControlsAskTheirPageForColors) {
  const HWND page = Make(SmallPage());
  heard.clear();
  ws.PumpMessages();
  const auto control = [&](int id) { return reinterpret_cast<LPARAM>(GetDlgItem(page, id)); };
  std::vector<std::pair<UINT, LPARAM>> asked;
  for (const Delivered& d : Heard({WM_CTLCOLORBTN, WM_CTLCOLORSTATIC})) {
    asked.emplace_back(d.message, d.lParam);
  }
  EXPECT_EQ(asked, (std::vector<std::pair<UINT, LPARAM>>{{WM_CTLCOLORBTN, control(1132)},
                                                         {WM_CTLCOLORSTATIC, control(1145)},
                                                         {WM_CTLCOLORBTN, control(1135)}}));
}

TEST_F(WindowMessages, DestroyingSendsDestroyDownTheTreeThenNcDestroyChildrenFirst) {
  const HWND page = Make(SmallPage());
  WindowDesc desc;
  desc.className = "Static";
  desc.style = SHOWN;
  desc.parent = GetDlgItem(page, 1132);
  const HWND grandchild = ws.Create(desc);
  ASSERT_TRUE(grandchild);
  std::vector<HWND> windows = ws.Find(page)->children;
  windows.insert(windows.begin(), page);
  for (std::size_t i = 0; i < windows.size(); ++i) {
    SetWindowLongPtrA(windows[i], GWLP_USERDATA, static_cast<LONG_PTR>(100 + i));
  }
  SetWindowLongPtrA(grandchild, GWLP_USERDATA, 99);

  // What each window's user data read while the page heard its own destruction.
  std::vector<LONG_PTR> readByPage;
  hook = [&](HWND w, UINT message, WPARAM, LPARAM) {
    if (message == WM_DESTROY || message == WM_NCDESTROY) {
      readByPage.push_back(GetWindowLongPtrA(w, GWLP_USERDATA));
      readByPage.push_back(GetDlgItem(w, 1132) ? 1 : 0);
    }
  };
  ws.StartTrace();
  EXPECT_EQ(DestroyWindow(page), TRUE);
  made.clear();
  std::vector<std::pair<HWND, UINT>> order;
  for (const TracedMessage& m : ws.StopTrace()) {
    if (m.message == WM_DESTROY || m.message == WM_NCDESTROY) order.emplace_back(m.window, m.message);
  }
  const HWND swap = windows[1];
  std::vector<std::pair<HWND, UINT>> expected{{page, WM_DESTROY}, {swap, WM_DESTROY},
                                              {grandchild, WM_DESTROY}};
  for (std::size_t i = 2; i < windows.size(); ++i) expected.emplace_back(windows[i], WM_DESTROY);
  expected.emplace_back(grandchild, WM_NCDESTROY);
  for (std::size_t i = 1; i < windows.size(); ++i) expected.emplace_back(windows[i], WM_NCDESTROY);
  expected.emplace_back(page, WM_NCDESTROY);
  EXPECT_EQ(order, expected);
  // At WM_DESTROY the children still exist; at WM_NCDESTROY they are gone; the page's user
  // data is there at both.
  EXPECT_EQ(readByPage, (std::vector<LONG_PTR>{100, 1, 100, 0}));
  EXPECT_FALSE(ws.Exists(grandchild));
  EXPECT_EQ(DestroyWindow(page), FALSE);
}

TEST_F(WindowMessages, AWindowBeingDestroyedIsNotDestroyedTwice) {
  const HWND page = Make(SmallPage());
  int destroys = 0;
  hook = [&](HWND w, UINT message, WPARAM, LPARAM) {
    if (message == WM_DESTROY) {
      ++destroys;
      EXPECT_EQ(DestroyWindow(w), FALSE);
    }
  };
  EXPECT_EQ(DestroyWindow(page), TRUE);
  made.clear();
  EXPECT_EQ(destroys, 1);
  EXPECT_FALSE(ws.Exists(page));
}

// What the page's procedure does about painting, and how many paints follow one
// invalidation.
struct PaintCase {
  std::string name;
  std::function<INT_PTR(HWND)> onPaint;  // at the first paint; TRUE: it painted itself
  int paints;
};
void PrintTo(const PaintCase& c, std::ostream* out) { *out << c.name; }

class PagePaints : public WindowMessages, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(PagePaints, FollowWhatThePaintValidated) {
  const HWND page = Make(SmallPage());
  ws.PumpMessages();
  int paints = 0;
  answer = [&](HWND w, UINT message) -> std::optional<INT_PTR> {
    if (message != WM_PAINT || w != page || paints++ != 0) return std::nullopt;
    return GetParam().onPaint(w);
  };
  InvalidateRect(page, nullptr, FALSE);
  ws.PumpMessages();
  EXPECT_EQ(paints, GetParam().paints);
  EXPECT_TRUE(ws.UnvalidatedWindows().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Invalidations, PagePaints,
    ::testing::Values(
        // BeginPaint validates what was invalidated before it.
        PaintCase{"InvalidatedBeforeBeginPaint",
                  [](HWND w) -> INT_PTR {
                    InvalidateRect(w, nullptr, FALSE);
                    return FALSE;
                  },
                  1},
        PaintCase{"InvalidatedBetweenBeginAndEndPaint",
                  [](HWND w) -> INT_PTR {
                    PAINTSTRUCT p;
                    BeginPaint(w, &p);
                    InvalidateRect(w, nullptr, FALSE);
                    EndPaint(w, &p);
                    return TRUE;
                  },
                  2},
        PaintCase{"InvalidatedAfterEndPaint",
                  [](HWND w) -> INT_PTR {
                    PAINTSTRUCT p;
                    BeginPaint(w, &p);
                    EndPaint(w, &p);
                    InvalidateRect(w, nullptr, FALSE);
                    return TRUE;
                  },
                  2},
        PaintCase{"InvalidatedThenValidated",
                  [](HWND w) -> INT_PTR {
                    ValidateRect(w, nullptr);
                    InvalidateRect(w, nullptr, TRUE);
                    ValidateRect(w, nullptr);
                    return TRUE;
                  },
                  1}),
    [](const auto& row) { return row.param.name; });

// ValidateRect validates the children with the window, as InvalidateRect invalidated them.
TEST_F(WindowMessages, AValidatedWindowIsNotPainted) {
  const HWND page = Make(SmallPage());
  ws.PumpMessages();
  InvalidateRect(page, nullptr, TRUE);
  ValidateRect(page, nullptr);
  EXPECT_EQ(ws.PumpMessages(), 0);
  InvalidateRect(page, nullptr, TRUE);
  ValidateRect(GetDlgItem(page, 1132), nullptr);
  EXPECT_EQ(ws.PumpMessages(), 5) << "the page and its other four visible controls";
}

// A procedure that says it handled WM_PAINT without validating gets it again; one that never
// validates would spin the pump, which stops and names it.
TEST_F(WindowMessages, APaintComesAgainUntilTheWindowIsValidated) {
  const HWND page = Make(SmallPage());
  ws.PumpMessages();
  // The procedure claims WM_PAINT, so no default processing validates the page.
  answer = [](HWND, UINT message) -> std::optional<INT_PTR> {
    if (message == WM_PAINT) return TRUE;
    return std::nullopt;
  };
  int paints = 0;
  int validateAt = 4;
  hook = [&](HWND w, UINT message, WPARAM, LPARAM) {
    if (message == WM_PAINT && w == page && ++paints == validateAt) ValidateRect(w, nullptr);
  };
  InvalidateRect(page, nullptr, FALSE);
  ws.PumpMessages();
  EXPECT_EQ(paints, 4);
  EXPECT_TRUE(ws.UnvalidatedWindows().empty());

  paints = 0;
  validateAt = -1;
  InvalidateRect(page, nullptr, FALSE);
  ws.PumpMessages();
  EXPECT_EQ(paints, WindowSystem::PAINT_LIMIT);
  EXPECT_EQ(ws.UnvalidatedWindows(), (std::vector<HWND>{page}));
  EXPECT_FALSE(ws.Find(page)->paintPending);
  answer = nullptr;
}

// What SendMessage gives for a dialog: the procedure's return says whether it handled the
// message; if it did, the result is what it left at DWLP_MSGRESULT, which starts at 0 for
// every message; WM_INITDIALOG and WM_CTLCOLOR... give the return value itself.
struct ResultCase {
  std::string name;
  UINT message;
  INT_PTR returned;
  LONG_PTR left;  // stored at DWLP_MSGRESULT by the procedure, unless 0
  LRESULT result;
};
void PrintTo(const ResultCase& c, std::ostream* out) { *out << c.name; }

class DialogResult : public WindowMessages, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(DialogResult, IsTheHandledFlagsConsequence) {
  const ResultCase& c = GetParam();
  const HWND page = Make(SmallPage());
  answer = [&](HWND w, UINT message) -> std::optional<INT_PTR> {
    if (message != c.message) return std::nullopt;
    if (c.left) SetWindowLongPtrA(w, DWLP_MSGRESULT, c.left);
    return c.returned;
  };
  SetWindowLongPtrA(page, DWLP_MSGRESULT, 55);  // what an earlier message left
  EXPECT_EQ(SendMessageA(page, c.message, 0, 0), c.result);
  answer = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, DialogResult,
    ::testing::Values(ResultCase{"HandledWithAResult", WM_COMMAND, TRUE, 77, 77},
                      ResultCase{"HandledWithoutAResult", WM_COMMAND, TRUE, 0, 0},
                      ResultCase{"NotHandledDespiteAResult", WM_COMMAND, FALSE, 77, 0},
                      ResultCase{"ABrushForColors", WM_CTLCOLORBTN, 0x4B, 77, 0x4B},
                      ResultCase{"EraseLeftToTheDialog", WM_ERASEBKGND, FALSE, 0, 1},
                      ResultCase{"InitDialogOwnValue", WM_INITDIALOG, FALSE, 77, 0}),
    [](const auto& row) { return row.param.name; });

TEST_F(WindowMessages, InvalidatingNoWindowInvalidatesEveryWindowErasingEachAtOnce) {
  const HWND first = Make(SmallPage());
  const HWND second = Make(SmallPage());
  ws.PumpMessages();
  heard.clear();
  EXPECT_EQ(InvalidateRect(nullptr, nullptr, FALSE), TRUE);
  // Erased before the call returns, the first page and its controls before the second.
  std::vector<HWND> erased;
  for (const Delivered& d : Heard({WM_ERASEBKGND})) erased.push_back(d.window);
  EXPECT_EQ(erased, (std::vector<HWND>{first, second}));
  EXPECT_TRUE(Heard({WM_PAINT}).empty());
  EXPECT_EQ(ws.PumpMessages(), 12) << "both pages and their five visible controls each";
  std::vector<HWND> painted;
  for (const Delivered& d : Heard({WM_PAINT})) painted.push_back(d.window);
  EXPECT_EQ(painted, (std::vector<HWND>{first, second}));
  EXPECT_FALSE(ws.Find(first)->lastPaintErased) << "already erased";
}

// A message sent while another is handled is delivered inside it, at once and in order.
TEST_F(WindowMessages, TextSetWhileAControlAsksForColorsArrivesInsideThatMessage) {
  const HWND page = Make(SmallPage());
  ws.PumpMessages();
  const HWND swap = GetDlgItem(page, 1132), map = GetDlgItem(page, 1135);
  std::string textDuring;
  hook = [&](HWND w, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_CTLCOLORBTN && reinterpret_cast<HWND>(lParam) == swap) {
      SetDlgItemTextA(w, 1135, "nested");
      char text[16] = {};
      GetDlgItemTextA(w, 1135, text, sizeof text);
      textDuring = text;
    }
  };
  InvalidateRect(swap, nullptr, FALSE);
  ws.StartTrace();
  ws.PumpMessages();
  const std::vector<TracedMessage> trace = ws.StopTrace();
  const auto colorsFor = [&](HWND c, int depth) {
    return TracedMessage{page, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(c),
                         reinterpret_cast<LPARAM>(c), depth, false, ""};
  };
  // The button clears its old text and paints the new one, asking for colors each time.
  LPARAM text = 0;
  for (const TracedMessage& m : trace) {
    if (m.message == WM_SETTEXT) text = m.lParam;
  }
  EXPECT_EQ(trace, (std::vector<TracedMessage>{
                       {swap, WM_PAINT, 0, 0, 0, true, ""},
                       colorsFor(swap, 1),
                       {map, WM_SETTEXT, 0, text, 2, false, "nested"},
                       colorsFor(map, 3),
                       colorsFor(map, 3),
                   }));
  EXPECT_EQ(textDuring, "nested");
}
}  // namespace
