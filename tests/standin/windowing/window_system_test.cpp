/*
 * Builds dialogs from templates and checks both what the window calls on them return and what the
 * dialog procedure hears. Most tests make a page from SmallPage, act on it through calls such as
 * GetDlgItem or PostMessageA, then compare the state kept by ws with the deliveries collected in
 * heard. Creating a page already delivers messages, so tests that count later ones clear heard
 * first. Posted messages and paints wait until PumpMessages runs, while SendMessageA and creation
 * call the procedure directly, and hook lets a test act from inside that call.
 */
#include "standin/windowing/window_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/custom_controls.h"
#include "standin/windowing/dialog_builder.h"

#include "tests/standin/windowing/recording_dialog.h"

using namespace standin;

// The controls are matched by index, so this fixes their order as well as their contents. The
// asserted count of five comes first because the loop below indexes children without any check of
// its own.
TEST_F(WindowSystemTest, CreatesEveryControlInTemplateOrder) {
  const HWND page = Make(SmallPage());
  const std::optional<Window> w = ws.Find(page);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->className, DIALOG_CLASS);
  EXPECT_EQ(w->style, WS_CHILD | WS_VISIBLE | DS_SETFONT);
  ASSERT_EQ(w->children.size(), 5u);

  struct Expected {
    int id;
    const char* className;
    const char* text;
    RECT dialogRect;
    std::uint32_t style;
  };
  // Rectangles hold edges in dialog units, not sizes: the Swap button at 12, 89 with size 28 x 24
  // ends at 40, 113. Pixel rectangles are checked in a later test.
  const Expected expected[] = {
      {1132, "Button", "Swap", {12, 89, 40, 113}, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
      {1145, "Static", "", {6, 5, 211, 39}, WS_CHILD | WS_VISIBLE | SS_BITMAP},
      {1099, "CustEdit", "", {60, 145, 92, 155}, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
      {1100, "SpinnerControl", "", {93, 145, 104, 155}, WS_CHILD | WS_VISIBLE},
      {1135, "Button", "", {116, 87, 204, 99}, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
  };
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(expected[i].id);
    const std::optional<Window> c = ws.Find(w->children[i]);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->id, expected[i].id);
    EXPECT_EQ(c->className, expected[i].className);  // the registered spelling
    EXPECT_EQ(c->text, expected[i].text);
    EXPECT_EQ(c->dialogRect.left, expected[i].dialogRect.left);
    EXPECT_EQ(c->dialogRect.top, expected[i].dialogRect.top);
    EXPECT_EQ(c->dialogRect.right, expected[i].dialogRect.right);
    EXPECT_EQ(c->dialogRect.bottom, expected[i].dialogRect.bottom);
    EXPECT_EQ(c->style, expected[i].style);
    EXPECT_EQ(c->parent, page);
    EXPECT_EQ(GetDlgItem(page, expected[i].id), w->children[i]);
  }
  // The bitmap control is titled by a resource number instead of a string, which is why its text
  // is empty in the table and 110 turns up here.
  EXPECT_EQ(ws.Find(w->children[1])->titleResource, std::optional<std::uint16_t>(110));
}

// The hook runs while Make is still at work, so controlsExisted is settled before the handle comes
// back. It looks for 1135, the last control in the template, because finding that one means the
// earlier ones were passed too.
TEST_F(WindowSystemTest, InitDialogArrivesOnceWithTheParamBeforeCreationReturns) {
  bool controlsExisted = false;
  hook = [&](HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) controlsExisted = GetDlgItem(window, 1135) != nullptr;
  };
  const HWND page = Make(SmallPage(), 0x5EED);
  const std::vector<Delivered> init = Heard({WM_INITDIALOG});
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0].window, page);
  EXPECT_EQ(init[0].lParam, 0x5EED);
  // wParam names the control that gets the focus: the first tab stop.
  EXPECT_EQ(init[0].wParam, reinterpret_cast<WPARAM>(GetDlgItem(page, 1132)));
  EXPECT_TRUE(controlsExisted);
}

// TRUE from WM_INITDIALOG asks the system to focus the first tab stop; FALSE says the
// procedure placed the focus itself, so the system leaves it where it is.
TEST_F(WindowSystemTest, InitDialogResultDecidesWhoPlacesTheFocus) {
  // This page is made before initDialogResult changes and shows the TRUE case. It must stay open,
  // since its control is the one the second page's hook focuses.
  const HWND first = Make(SmallPage());
  EXPECT_EQ(ws.Focus(), GetDlgItem(first, 1132));
  const HWND placed = GetDlgItem(first, 1135);
  initDialogResult = FALSE;
  hook = [&](HWND, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) ws.SetFocus(placed);
  };
  Make(SmallPage());
  // The second page has its own first tab stop, so focus still on the other page's control shows
  // that creation did not move it.
  EXPECT_EQ(ws.Focus(), placed);
  // The focused control goes with its parent, and the focus is then none instead of a dead handle.
  DestroyWindow(first);
  EXPECT_EQ(ws.Focus(), nullptr) << "a destroyed window keeps no focus";
}

TEST_F(WindowSystemTest, UnregisteredClassOrAtomFailsWithoutLeavingWindows) {
  // Each pair gives a class by name or by atom, and an atom of 0 selects the name. The error must
  // quote whichever was used, with the atom as four hex digits.
  for (auto [name, atom] : {std::pair<const char*, std::uint16_t>{"NoSuchClass", 0},
                            {"", 0x0085}}) {
    DialogPage t = SmallPage();
    // The bad class sits on the fourth of five controls, so good ones come before it. The window
    // count after the loop would show any of them left behind.
    t.controls[3].windowClass = atom ? Ordinal(atom) : Named(name);
    std::string error;
    EXPECT_EQ(CreateDialogFromTemplate(t.Bytes(), nullptr, RecordingProc, 0, error), nullptr);
    EXPECT_NE(error.find(atom ? "0x0085" : "NoSuchClass"), std::string::npos) << error;
  }
  EXPECT_EQ(ws.WindowCount(), windowsBefore);
  // Not even WM_INITDIALOG may reach the procedure of a dialog that could not be made.
  EXPECT_TRUE(heard.empty());
}

TEST_F(WindowSystemTest, MalformedTemplateOrUnknownParentFailsCleanly) {
  std::vector<std::uint8_t> bytes = SmallPage().Bytes();
  // Dropping three bytes leaves the start of the template intact and cuts it short at its end.
  bytes.resize(bytes.size() - 3);
  std::string error;
  EXPECT_EQ(CreateDialogFromTemplate(bytes, nullptr, RecordingProc, 0, error), nullptr);
  EXPECT_FALSE(error.empty());
  // Emptied so that the next check cannot pass on the message left by the truncated template.
  error.clear();
  EXPECT_EQ(CreateDialogFromTemplate(SmallPage().Bytes(), reinterpret_cast<HWND>(0x77), RecordingProc,
                                     0, error),
            nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ws.WindowCount(), windowsBefore);
  EXPECT_TRUE(heard.empty());
}

// The handle is already dead when WM_INITDIALOG returns, so the creator must look again before
// handing it out. Null tells the caller that there is no dialog to use.
TEST_F(WindowSystemTest, DialogThatDestroysItselfWhileInitialisingGivesNone) {
  hook = [](HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) DestroyWindow(window);
  };
  std::string error;
  EXPECT_EQ(CreateDialogFromTemplate(SmallPage().Bytes(), nullptr, RecordingProc, 0, error),
            nullptr);
  EXPECT_EQ(ws.WindowCount(), windowsBefore);
}

// Handles that lead nowhere: none, one never made, and one destroyed.
class UnknownWindow : public WindowSystemTest, public ::testing::WithParamInterface<int> {
 protected:
  HWND Handle() {
    switch (GetParam()) {
      case 0:
        return nullptr;
      case 1:
        return reinterpret_cast<HWND>(0x1234);
      default: {
        std::string error;
        HWND page = CreateDialogFromTemplate(SmallPage().Bytes(), nullptr, RecordingProc, 0, error);
        DestroyWindow(page);
        // Creating and destroying the page delivered messages of their own. They are dropped here
        // because the test ends by checking that nothing was heard.
        heard.clear();
        return page;
      }
    }
  }
};

// Runs the same calls on each kind of bad handle. Each must give its failure value and deliver
// nothing, the one exception being InvalidateRect with a null window.
TEST_P(UnknownWindow, IsHarmless) {
  const HWND w = Handle();
  EXPECT_EQ(SetWindowLongPtrA(w, GWLP_USERDATA, 99), 0);
  EXPECT_EQ(GetWindowLongPtrA(w, GWLP_USERDATA), 0);
  EXPECT_EQ(GetDlgItem(w, 1132), nullptr);
  EXPECT_EQ(SetDlgItemTextA(w, 1132, "x"), FALSE);
  // Starts with other text so that the empty string below proves the buffer was written, not just
  // left alone.
  char text[8] = "junk";
  EXPECT_EQ(GetDlgItemTextA(w, 1132, text, sizeof text), 0u);
  EXPECT_STREQ(text, "");
  // No window at all stands for every window.
  EXPECT_EQ(InvalidateRect(w, nullptr, TRUE), w ? FALSE : TRUE);
  EXPECT_EQ(ValidateRect(w, nullptr), FALSE);
  PAINTSTRUCT paint;
  EXPECT_EQ(BeginPaint(w, &paint), nullptr);
  EXPECT_EQ(PostMessageA(w, WM_COMMAND, 1, 2), FALSE);
  EXPECT_EQ(SendMessageA(w, WM_COMMAND, 1, 2), 0);
  EXPECT_EQ(GetNextDlgTabItem(w, nullptr, FALSE), nullptr);
  RECT r{1, 2, 3, 4};
  EXPECT_EQ(MapDialogRect(w, &r), FALSE);
  EXPECT_EQ(DestroyWindow(w), FALSE);
  // Zero also shows that the refused PostMessageA left nothing in the queue.
  EXPECT_EQ(ws.PumpMessages(), 0);
  EXPECT_TRUE(heard.empty());
}

// Turns the parameter into the last part of the test's name, so case 2 is reported as Destroyed.
// GoogleTest accepts only letters, digits and underscores here.
std::string HandleName(const ::testing::TestParamInfo<int>& info) {
  return info.param == 0 ? "None" : info.param == 1 ? "NeverMade" : "Destroyed";
}

INSTANTIATE_TEST_SUITE_P(Handles, UnknownWindow, ::testing::Values(0, 1, 2), HandleName);

TEST_F(WindowSystemTest, UserDataHoldsAPointer) {
  const HWND page = Make(SmallPage());
  int object = 0;
  // LONG_PTR is as wide as a pointer, so the address survives the round trip in 64-bit builds as
  // well.
  const auto value = reinterpret_cast<LONG_PTR>(&object);
  EXPECT_EQ(GetWindowLongPtrA(page, GWLP_USERDATA), 0);
  EXPECT_EQ(SetWindowLongPtrA(page, GWLP_USERDATA, value), 0);
  EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtrA(page, GWLP_USERDATA)), &object);
  EXPECT_EQ(SetWindowLongPtrA(page, GWLP_USERDATA, 0), value);  // the previous value
  EXPECT_EQ(GetWindowLongPtrA(page, GWLP_USERDATA), 0);
  // Other slots are not kept.
  EXPECT_EQ(SetWindowLongPtrA(page, -16, 7), 0);
  EXPECT_EQ(GetWindowLongPtrA(page, -16), 0);
}

TEST_F(WindowSystemTest, ControlTextsAreSetAndReadBackCutToFit) {
  const HWND page = Make(SmallPage());
  EXPECT_EQ(SetDlgItemTextA(page, 1135, "[ Undefined ]"), TRUE);
  char text[64];
  // The result counts characters without the terminator: 2 + 9 + 2 = 13.
  EXPECT_EQ(GetDlgItemTextA(page, 1135, text, sizeof text), 13u);
  EXPECT_STREQ(text, "[ Undefined ]");
  // Five bytes hold four characters and the terminator, so the text is cut to "[ Un" and the
  // result is 4, the length copied and not the full 13.
  char small[5];
  EXPECT_EQ(GetDlgItemTextA(page, 1135, small, sizeof small), 4u);
  EXPECT_STREQ(small, "[ Un");
  EXPECT_EQ(SetDlgItemTextA(page, 4242, "x"), FALSE);  // no such control
}

TEST_F(WindowSystemTest, ManyInvalidationsGiveOnePaintThatRemembersErasing) {
  const HWND page = Make(SmallPage());
  // Drains the paints owed from creation, so that the counts below come only from the
  // invalidations made here.
  ws.PumpMessages();
  const int paints = ws.Find(page)->paintCount;
  heard.clear();
  InvalidateRect(page, nullptr, FALSE);
  // The one TRUE stands between two FALSE calls: a later FALSE must not cancel an erase already
  // asked for.
  InvalidateRect(page, nullptr, TRUE);
  InvalidateRect(page, nullptr, FALSE);
  EXPECT_TRUE(heard.empty()) << "painting waits for the pump";
  // The page, then each of its five visible controls.
  EXPECT_EQ(ws.PumpMessages(), 6);
  EXPECT_EQ(Heard({WM_PAINT}), (std::vector<Delivered>{{page, WM_PAINT, 0, 0}}));
  EXPECT_EQ(ws.Find(page)->paintCount, paints + 1);
  EXPECT_TRUE(ws.Find(page)->lastPaintErased);

  // A second round without TRUE shows that the paint used up the erase request. The last pump then
  // finds nothing, since painting also cleared the pending area.
  InvalidateRect(page, nullptr, FALSE);
  InvalidateRect(page, nullptr, FALSE);
  EXPECT_EQ(ws.PumpMessages(), 6);
  EXPECT_EQ(ws.Find(page)->paintCount, paints + 2);
  EXPECT_FALSE(ws.Find(page)->lastPaintErased);
  EXPECT_EQ(ws.PumpMessages(), 0);
}

TEST_F(WindowSystemTest, PostedMessagesArriveInOrderBeforeThePaint) {
  const HWND page = Make(SmallPage());
  ws.PumpMessages();
  heard.clear();
  // The first message posts one more from inside its handling; it comes after the others.
  hook = [](HWND window, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && wParam == 1) PostMessageA(window, WM_COMMAND, 4, 0);
  };
  // Invalidated before anything is posted, yet the paint is expected last: posted messages go
  // first whatever the order of the calls.
  InvalidateRect(page, nullptr, FALSE);
  for (WPARAM i = 1; i <= 3; ++i) EXPECT_EQ(PostMessageA(page, WM_COMMAND, i, 10 * i), TRUE);
  EXPECT_TRUE(heard.empty());
  // Three messages from the loop and one from the hook make 4; the page and its five controls make
  // 6 paints. The pump must therefore also pick up what is posted while it runs.
  EXPECT_EQ(ws.PumpMessages(), 4 + 6);
  EXPECT_EQ(Heard({WM_COMMAND, WM_PAINT}), (std::vector<Delivered>{{page, WM_COMMAND, 1, 10},
                                           {page, WM_COMMAND, 2, 20},
                                           {page, WM_COMMAND, 3, 30},
                                           {page, WM_COMMAND, 4, 0},
                                           {page, WM_PAINT, 0, 0}}));
}

TEST_F(WindowSystemTest, SendReachesTheDialogProcedureOnlyAndGivesItsResult) {
  const HWND page = Make(SmallPage());
  heard.clear();
  // The procedure handles WM_COMMAND and leaves 40 + the message as its result.
  EXPECT_EQ(SendMessageA(page, WM_COMMAND, 5, 6), 40 + static_cast<LRESULT>(WM_COMMAND));
  EXPECT_EQ(heard, (std::vector<Delivered>{{page, WM_COMMAND, 5, 6}}));
  // A control's messages go to its own class's procedure, not to the dialog's.
  EXPECT_EQ(SendMessageA(GetDlgItem(page, 1132), WM_COMMAND, 5, 6), 0);
  // Still the single delivery from before, so the button's message did not reach the recording
  // procedure.
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(WindowSystemTest, DestroyingADialogDestroysItsControlsAndDropsItsMessages) {
  std::string error;
  const HWND page = CreateDialogFromTemplate(SmallPage().Bytes(), nullptr, RecordingProc, 0, error);
  const HWND swap = GetDlgItem(page, 1132);
  PostMessageA(page, WM_COMMAND, 1, 0);
  InvalidateRect(page, nullptr, TRUE);
  EXPECT_EQ(DestroyWindow(page), TRUE);
  EXPECT_FALSE(ws.Exists(page));
  EXPECT_FALSE(ws.Exists(swap));
  // Cleared after the destruction, so that only what the pump delivers would count.
  heard.clear();
  EXPECT_EQ(ws.PumpMessages(), 0) << "the message posted to the page went with it";
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(ws.WindowCount(), windowsBefore);
}

TEST_F(WindowSystemTest, TabOrderFollowsTheTabStopsInTemplateOrder) {
  const HWND page = Make(SmallPage());
  const HWND swap = GetDlgItem(page, 1132), edit = GetDlgItem(page, 1099),
             map = GetDlgItem(page, 1135);
  // Three of the five controls qualify: the bitmap and the spinner have no WS_TABSTOP.
  EXPECT_EQ(ws.TabOrder(page), (std::vector<HWND>{swap, edit, map}));
  EXPECT_EQ(GetNextDlgTabItem(page, nullptr, FALSE), swap);
  EXPECT_EQ(GetNextDlgTabItem(page, swap, FALSE), edit);
  EXPECT_EQ(GetNextDlgTabItem(page, edit, FALSE), map);
  EXPECT_EQ(GetNextDlgTabItem(page, map, FALSE), swap);  // wraps around
  EXPECT_EQ(GetNextDlgTabItem(page, swap, TRUE), map);
  EXPECT_EQ(GetNextDlgTabItem(page, nullptr, TRUE), map);
  // A control without a tab stop starts from the first.
  EXPECT_EQ(GetNextDlgTabItem(page, GetDlgItem(page, 1100), FALSE), swap);
}

TEST_F(WindowSystemTest, DialogUnitsBecomePixelsForTheTemplateFont) {
  const HWND page = Make(SmallPage());
  // 8-point "MS Sans Serif": 6 x 13 base units. The Swap button (12, 89, 28 x 24):
  // 12 * 6 / 4 = 18, 89 * 13 / 8 = 144.6 -> 145, 40 * 6 / 4 = 60, 113 * 13 / 8 = 183.6 -> 184.
  const RECT swap = ws.Find(GetDlgItem(page, 1132))->rect;
  EXPECT_EQ((std::vector<int>{swap.left, swap.top, swap.right, swap.bottom}),
            (std::vector<int>{18, 145, 60, 184}));
  // The page itself: 217 x 186 -> 325.5 -> 326 by 302.25 -> 302.
  const RECT whole = ws.Find(page)->rect;
  EXPECT_EQ((std::vector<int>{whole.right, whole.bottom}), (std::vector<int>{326, 302}));
  // The same dialog units as the Swap button, so mapping by hand must agree with the rectangle
  // stored at creation.
  RECT r{12, 89, 40, 113};
  EXPECT_EQ(MapDialogRect(page, &r), TRUE);
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
            (std::vector<int>{18, 145, 60, 184}));
  EXPECT_EQ(MapDialogRect(page, nullptr), FALSE);
}

TEST(DialogBaseUnits, ScaleWithThePointSizeAndFallBackToTheSystemFont) {
  std::string error;
  DialogPage t;
  t.header.fontPoints = 10;
  DialogBaseUnits ten = BaseUnitsFor(*DialogTemplate::Parse(t.Bytes(), error));
  EXPECT_EQ(ten.x, 8);   // 6 * 10 / 8 = 7.5 -> 8
  EXPECT_EQ(ten.y, 16);  // 13 * 10 / 8 = 16.25 -> 16
  // WS_CHILD alone leaves out DS_SETFONT, so the template carries no font and the system font's 8
  // x 16 units apply.
  t.header.style = WS_CHILD;
  DialogBaseUnits system = BaseUnitsFor(*DialogTemplate::Parse(t.Bytes(), error));
  EXPECT_EQ(system.x, 8);
  EXPECT_EQ(system.y, 16);
  // Negative positions round away from zero, as MulDiv does: -3 * 6 / 4 = -4.5 -> -5.
  EXPECT_EQ(DialogUnitsToPixels(RECT{-3, 0, 0, 0}, {6, 13}).left, -5);
}

TEST(ControlLibraries, InitialisationIsCountedAndRegistersTheCustomClasses) {
  // The counters belong to the whole process and other tests may have raised them, so only the
  // difference is checked.
  const int custom = InitCustomControlsCalls(), common = InitCommonControlsCalls();
  const auto module = reinterpret_cast<HINSTANCE>(0xBEEF);
  InitCustomControls(module);
  InitCommonControls();
  EXPECT_EQ(InitCustomControlsCalls(), custom + 1);
  EXPECT_EQ(InitCommonControlsCalls(), common + 1);
  EXPECT_EQ(LastCustomControlsModule(), module);
  for (const char* name : {"ColorSwatch", "CustEdit", "SpinnerControl"}) {
    EXPECT_EQ(WindowSystem::Instance().FindClass(name), name);
  }
  // Lookup ignores case and gives back the spelling used at registration.
  EXPECT_EQ(WindowSystem::Instance().FindClass("colorswatch"), "ColorSwatch");
}
