// User edits in the panel, made through the stand-in controls' gestures and the window layer:
// what reaches the texture, the undo entries they leave, when dependents and the editor hear
// of them, and undo and redo afterwards.
#include <string>
#include <vector>

#include "panel_fixture.h"
#include "standin/maps/solid_map.h"
#include "standin/images/viewport_display.h"
#include "support/case_name.h"

using namespace standin;

namespace panel_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// In the order phase and iterations of u, then phase and iterations of v, which ExpectShown uses
// for the cache as well. The tests compare with ==, so these must be the very floats a new texture
// holds, not approximations.
constexpr std::array<float, 4> DEFAULT_SPINNERS = {1.5f, 0.1f, 2.0f, 0.1f};
// The high color first, then the low one; the swap test expects exactly this pair reversed.
constexpr std::array<DWORD, 2> DEFAULT_SWATCHES = {0x00B233CC, 0x000000FF};
const char* const PARAMETER_CHANGE = "Parameter Change";
const char* const COLOR_CHANGE = "Color Change";

// Starts each test with the panel open and painted, a listener attached, and a display handle held
// by the texture. The handle serves as a probe: an announced edit must discard it and an
// unannounced one must leave it, so a test that announces twice has to fetch a new one in between.
class EditTest : public PanelTest {
 protected:
  // The order matters. The base makes what Open needs, and the forced paint comes before Listen so
  // that settling the panel is over before anything is recorded. The handle comes last, and the
  // ASSERT stops a test whose later check for a discarded handle would pass without one ever
  // having been held.
  void SetUp() override {
    PanelTest::SetUp();
    Open();
    InvalidateRect(page, nullptr, FALSE);
    Pump();  // the controls are valid from here on
    Listen();
    texture->GetDisplayHandle(0, viewport);
    ASSERT_NE(texture->displayHandle, nullptr);
  }

  // Checks that the edit told the dependents before the editor refresh discarded the display
  // handle and told the editor, and that both happened once.
  void ExpectNotifiedThenRefreshed(int materialChangesBefore) {
    // Fatal, because back() on an empty vector is undefined. Only the last change heard is
    // examined, so earlier ones from the same gesture are allowed here.
    ASSERT_FALSE(listener->changes.empty());
    const Listener::Heard& last = listener->changes.back();
    // The listener noted the editor's count at the moment it was told. A count still equal to the
    // old one proves the order; the count read after the edit, one higher, proves that the refresh
    // came and came once.
    EXPECT_EQ(last.materialChanges, materialChangesBefore) << "notified before the refresh";
    EXPECT_TRUE(last.handleHeld) << "notified before the handle was discarded";
    EXPECT_EQ(editor->MaterialChangedCount(), materialChangesBefore + 1);
    EXPECT_EQ(texture->displayHandle, nullptr);
    // The texture's null pointer alone would not show that the handle was given back; the
    // viewport's own count does.
    EXPECT_EQ(viewport.LiveHandles(), 0);
  }

  // Four pixels a side is enough, as these tests ask only whether a handle is live and never look
  // at the picture.
  ViewportDisplay viewport{4};
};

// Follows a single drag through its three phases: the press opens the undo hold, the steps write
// values inside it, and the release closes it, which makes the one entry and sends the
// announcement.
TEST_F(EditTest, SpinnerDragIsOneUndoEntryAndIsAnnouncedOnlyAfterTheRelease) {
  SpinnerControl& phase = Spinner(IDC_UX_PHASE_SPIN);
  ASSERT_TRUE(Make(IDC_UX_PHASE_SPIN, PanelGesture::Press()));
  EXPECT_EQ(UndoStack::Instance().OpenHolds(), 1);
  // After each step the control, the texture's cached value and the parameter block must already
  // agree, without a message pump or an explicit cache update in between.
  for (int step = 0; step < 3; ++step) {
    Make(IDC_UX_PHASE_SPIN, PanelGesture::Drag(1));
    EXPECT_EQ(texture->uxPhase, phase.GetFloatValue());
    EXPECT_EQ(BlockSpinnerValues()[0], phase.GetFloatValue()) << "stored at the panel's time";
  }
  EXPECT_EQ(UndoStack::Instance().OpenHolds(), 1) << "changes inside the press open no hold";
  EXPECT_THAT(UndoStack::Instance().EntryNames(), IsEmpty());
  EXPECT_EQ(editor->MaterialChangedCount(), 0) << "intermediate changes are not announced";
  EXPECT_NE(texture->displayHandle, nullptr);
  EXPECT_EQ(dlg->controlsValid, 1) << "the panel's own changes do not make it stale";
  EXPECT_FALSE(PageWindow().paintPending);

  // Counted after the three steps, so that the difference measures the release alone.
  const std::size_t heardBefore = listener->changes.size();
  ASSERT_TRUE(Make(IDC_UX_PHASE_SPIN, PanelGesture::Release(true)));
  EXPECT_EQ(listener->changes.size(), heardBefore + 1) << "one notification for the drag";
  // The listener recorded how many holds were open when it was told; zero means that the hold was
  // closed before dependents heard, not merely by the time the release returned.
  EXPECT_EQ(listener->changes.back().openHolds, 0) << "announced once the drag's hold closed";
  ExpectNotifiedThenRefreshed(0);
  EXPECT_EQ(UndoStack::Instance().OpenHolds(), 0);
  EXPECT_THAT(UndoStack::Instance().EntryNames(), ElementsAre(PARAMETER_CHANGE));
  // Added one step at a time as the drag does, because each float addition rounds and 1.5f + 0.3f
  // need not give the same bits.
  EXPECT_EQ(phase.GetFloatValue(), 1.5f + 0.1f + 0.1f + 0.1f);
}

enum class Gesture {
  DRAG_UP,
  DRAG_DOWN_BY_HUNDREDTHS,
  CANCELLED_DRAG,
  TYPED_VALUE,
  TYPED_ZERO_ITERATIONS,
  TYPED_ABOVE_MAXIMUM,
  COLOR_PICK,
  COLOR_DROPPED,
  PICK_WITHOUT_PRESS,
  CANCELLED_PICK,
};

// One row of the gesture table: what to do and everything expected afterwards. Entries are listed
// oldest first, since undo walks them backwards and redo forwards. The test uses notifications
// only as zero or not zero; that an announcement comes exactly once is checked by
// ExpectNotifiedThenRefreshed.
struct GestureCase {
  const char* name;
  Gesture gesture;
  std::array<float, 4> spinners;  // what the panel and the block show afterwards
  std::array<DWORD, 2> swatches;
  std::vector<std::string> entries;
  int notifications;
};
// GoogleTest finds this by argument lookup and prints the row's name in reports in place of its
// raw bytes.
void PrintTo(const GestureCase& c, std::ostream* out) { *out << c.name; }

// EditTest is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Gestures : public EditTest, public ::testing::WithParamInterface<GestureCase> {
 protected:
  // Plays the gesture without checking what Make returns; the test judges only the state left
  // behind.
  void Perform(Gesture g) {
    switch (g) {
      case Gesture::DRAG_UP:
        Make(IDC_UX_PHASE_SPIN, PanelGesture::Press());
        Make(IDC_UX_PHASE_SPIN, PanelGesture::Drag(3));
        Make(IDC_UX_PHASE_SPIN, PanelGesture::Release(true));
        break;
      // The iteration spinners move by 0.01 a step where the phase spinners move by 0.1, so two
      // steps down take 0.1 to about 0.08.
      case Gesture::DRAG_DOWN_BY_HUNDREDTHS:
        Make(IDC_VY_ITER_SPIN, PanelGesture::Press());
        Make(IDC_VY_ITER_SPIN, PanelGesture::Drag(-2));
        Make(IDC_VY_ITER_SPIN, PanelGesture::Release(true));
        break;
      // Release(false) gives up the drag. The value returns to 2.0 and no entry is left, yet the
      // edit is still announced, so the display handle goes too.
      case Gesture::CANCELLED_DRAG:
        Make(IDC_VY_PHASE_SPIN, PanelGesture::Press());
        Make(IDC_VY_PHASE_SPIN, PanelGesture::Drag(5));
        Make(IDC_VY_PHASE_SPIN, PanelGesture::Release(false));
        break;
      case Gesture::TYPED_VALUE:
        Make(IDC_UX_ITER_SPIN, PanelGesture::Text("0.25"));
        break;
      case Gesture::TYPED_ZERO_ITERATIONS:
        Make(IDC_VY_ITER_SPIN, PanelGesture::Text("0"));
        break;
      case Gesture::TYPED_ABOVE_MAXIMUM:
        Make(IDC_UX_PHASE_SPIN, PanelGesture::Text("250"));
        break;
      // Only the last pick is marked final. All three fall inside the press, so they make one
      // entry, and undo goes straight back to the color before the press rather than to an
      // intermediate one.
      case Gesture::COLOR_PICK:
        Make(IDC_HIGH_SWATCH, PanelGesture::Press());
        Make(IDC_HIGH_SWATCH, PanelGesture::Pick(0x00102030));
        Make(IDC_HIGH_SWATCH, PanelGesture::Pick(0x00203040));
        Make(IDC_HIGH_SWATCH, PanelGesture::Pick(0x00405060, true));
        Make(IDC_HIGH_SWATCH, PanelGesture::Release(true));
        break;
      // A final pick with no press before it has no hold to join, yet it still ends as one entry,
      // under the parameter name instead of the color name, and is announced.
      case Gesture::COLOR_DROPPED:
        Make(IDC_LOW_SWATCH, PanelGesture::Pick(0x00336699, true));
        break;
      // Neither pressed nor final: the color reaches the block, but nothing can undo it and the
      // editor is not told.
      case Gesture::PICK_WITHOUT_PRESS:
        Make(IDC_LOW_SWATCH, PanelGesture::Pick(0x00AABBCC));
        break;
      case Gesture::CANCELLED_PICK:
        Make(IDC_HIGH_SWATCH, PanelGesture::Press());
        Make(IDC_HIGH_SWATCH, PanelGesture::Pick(0x00102030));
        Make(IDC_HIGH_SWATCH, PanelGesture::Release(false));
        break;
    }
  }

  // Checks the controls and the block before it updates the cache, so that the update cannot be
  // what brought them into agreement.
  void ExpectShown(const std::array<float, 4>& spinners, const std::array<DWORD, 2>& swatches,
                   const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(SpinnerValues(), spinners);
    EXPECT_EQ(SwatchColors(), swatches);
    EXPECT_EQ(BlockSpinnerValues(), spinners);
    EXPECT_EQ(BlockSwatchColors(), swatches);
    // The texture's cache follows the block at its next update.
    Interval scratch = NEVER;
    texture->UpdateCache(dlg->currentTime, scratch);
    EXPECT_EQ((std::array<float, 4>{texture->uxPhase, texture->uxIter, texture->vyPhase,
                                    texture->vyIter}),
              spinners);
  }
};

TEST_P(Gestures, ReachTheTextureAndUndoAndRedoRestoreIt) {
  const GestureCase& c = GetParam();
  const Params before = BlockParams();
  Perform(c.gesture);
  const Params after = BlockParams();

  EXPECT_EQ(UndoStack::Instance().OpenHolds(), 0);
  EXPECT_EQ(UndoStack::Instance().EntryNames(), c.entries);
  if (c.notifications) {
    ExpectNotifiedThenRefreshed(0);
  } else {
    EXPECT_EQ(editor->MaterialChangedCount(), 0);
    EXPECT_NE(texture->displayHandle, nullptr) << "not discarded";
  }
  ExpectShown(c.spinners, c.swatches, "after the gesture");
  // Without entries there is nothing to undo, and the checks above have already covered the row.
  if (c.entries.empty()) return;

  // Undo takes the newest entry first, hence the reverse walk; each call must return the name of
  // the entry it undid.
  for (auto name = c.entries.rbegin(); name != c.entries.rend(); ++name) {
    EXPECT_EQ(UndoStack::Instance().Undo(), *name);
  }
  EXPECT_EQ(BlockParams(), before);
  Pump();  // the panel shows the restored values at its next paint
  // The defaults serve for every row, as each test starts on a fresh fixture and performs a single
  // gesture.
  ExpectShown(DEFAULT_SPINNERS, DEFAULT_SWATCHES, "after undo");

  for (const std::string& name : c.entries) EXPECT_EQ(UndoStack::Instance().Redo(), name);
  EXPECT_EQ(BlockParams(), after);
  Pump();
  ExpectShown(c.spinners, c.swatches, "after redo");
}

INSTANTIATE_TEST_SUITE_P(
    Edits, Gestures,
    ::testing::Values(
        GestureCase{"SpinnerDragUp", Gesture::DRAG_UP,
                    {1.5f + 0.1f + 0.1f + 0.1f, 0.1f, 2.0f, 0.1f}, DEFAULT_SWATCHES,
                    {PARAMETER_CHANGE}, 1},
        GestureCase{"IterationDragStepsByHundredths", Gesture::DRAG_DOWN_BY_HUNDREDTHS,
                    {1.5f, 0.1f, 2.0f, 0.1f - 0.01f - 0.01f}, DEFAULT_SWATCHES,
                    {PARAMETER_CHANGE}, 1},
        GestureCase{"CancelledDragIsRestoredAndStillAnnounced", Gesture::CANCELLED_DRAG,
                    DEFAULT_SPINNERS, DEFAULT_SWATCHES, {}, 1},
        GestureCase{"TypedValue", Gesture::TYPED_VALUE, {1.5f, 0.25f, 2.0f, 0.1f},
                    DEFAULT_SWATCHES, {PARAMETER_CHANGE}, 1},
        GestureCase{"TypedZeroIterationsReachesTheSetter", Gesture::TYPED_ZERO_ITERATIONS,
                    {1.5f, 0.1f, 2.0f, 0.0f}, DEFAULT_SWATCHES, {PARAMETER_CHANGE}, 1},
        GestureCase{"TypedAboveTheMaximumIsKeptWithin", Gesture::TYPED_ABOVE_MAXIMUM,
                    {100.0f, 0.1f, 2.0f, 0.1f}, DEFAULT_SWATCHES, {PARAMETER_CHANGE}, 1},
        GestureCase{"ColorPickIsOneEntryUnderThePresssName", Gesture::COLOR_PICK,
                    DEFAULT_SPINNERS, {0x00405060, 0x000000FF}, {COLOR_CHANGE}, 1},
        GestureCase{"ColorDroppedWithoutPress", Gesture::COLOR_DROPPED, DEFAULT_SPINNERS,
                    {0x00B233CC, 0x00336699}, {PARAMETER_CHANGE}, 1},
        GestureCase{"IntermediatePickWithoutPressIsNeitherHeldNorAnnounced",
                    Gesture::PICK_WITHOUT_PRESS, DEFAULT_SPINNERS, {0x00B233CC, 0x00AABBCC},
                    {}, 0},
        GestureCase{"CancelledPickIsRestoredWithoutAnnouncement", Gesture::CANCELLED_PICK,
                    DEFAULT_SPINNERS, DEFAULT_SWATCHES, {}, 0}),
    CaseName());

class IdOfNoParameter : public EditTest, public ::testing::WithParamInterface<int> {};

// Sends the messages straight to the page, because these ids belong to no spinner that a gesture
// could work. The hold is opened before the id is matched to a parameter, so an unknown id still
// opens one and needs the confirmation to close it.
TEST_P(IdOfNoParameter, OpensAHoldButChangesNothingAndLeavesNoEntry) {
  const auto id = static_cast<WORD>(GetParam());
  const Params before = BlockParams();
  const auto from = reinterpret_cast<LPARAM>(GetDlgItem(page, id));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(SendMessageA(page, SPINNER_CHANGED, MAKEWPARAM(id, 0), from), FALSE);
    EXPECT_EQ(UndoStack::Instance().OpenHolds(), 1) << "begun once, then found open";
  }
  EXPECT_EQ(BlockParams(), before);
  EXPECT_THAT(listener->changes, IsEmpty()) << "no setter ran";
  // The confirmation that follows still closes the hold and announces the edit; the hold
  // recorded nothing, so there is nothing to undo.
  EXPECT_EQ(SendMessageA(page, EDIT_CONFIRMED, MAKEWPARAM(id, 0), from), FALSE);
  EXPECT_EQ(UndoStack::Instance().OpenHolds(), 0);
  EXPECT_THAT(UndoStack::Instance().EntryNames(), IsEmpty());
  EXPECT_EQ(editor->MaterialChangedCount(), 1);
  EXPECT_EQ(BlockParams(), before);
}

// Names the cases by number, since a test name may hold only letters, digits and underscores and
// must be unique in the suite.
INSTANTIATE_TEST_SUITE_P(Ids, IdOfNoParameter,
                         ::testing::Values(IDC_UX_ITER_EDIT, IDC_VY_PHASE_EDIT, IDC_VY_ITER_EDIT,
                                           IDC_UX_PHASE_EDIT, 1107),
                         [](const auto& row) { return "Id" + std::to_string(row.param); });

// Swapping exchanges colors and sub-maps together and is announced like any edit, but leaves
// nothing on the undo stack.
TEST_F(EditTest, SwapExchangesTheInputsWithoutUndo) {
  auto* map = new SolidMap();
  map->SetName("Crest");
  texture->SetSubMap(0, map);
  const std::string crest = map->GetFullName().str();
  ASSERT_EQ(Text(IDC_HIGH_MAP), crest);
  // Moves one spinner off its default so that the check after the swap can tell untouched from
  // reset. The typed edit leaves an entry, raises the editor's count and discards the handle, so
  // the next lines clear the stack, take the count anew and fetch another handle.
  Make(IDC_UX_PHASE_SPIN, PanelGesture::Text("3"));
  UndoStack::Instance().Clear();
  const int materialChanges = editor->MaterialChangedCount();
  texture->GetDisplayHandle(0, viewport);
  const Params before = BlockParams();

  EXPECT_EQ(SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_SWAP, 0),
                         reinterpret_cast<LPARAM>(GetDlgItem(page, IDC_SWAP))),
            FALSE);
  EXPECT_EQ(SwatchColors(), (std::array<DWORD, 2>{0x000000FF, 0x00B233CC}));
  EXPECT_EQ(Text(IDC_HIGH_MAP), UNDEFINED);
  EXPECT_EQ(Text(IDC_LOW_MAP), crest);
  EXPECT_EQ(texture->inputMap[1], map);
  EXPECT_EQ(SpinnerValues(), (std::array<float, 4>{3.0f, 0.1f, 2.0f, 0.1f}));
  const Params after = BlockParams();
  EXPECT_EQ(after[PARAM_HIGH], before[PARAM_LOW]);
  EXPECT_EQ(after[PARAM_LOW], before[PARAM_HIGH]);
  EXPECT_EQ(UndoStack::Instance().OpenHolds(), 0);
  EXPECT_THAT(UndoStack::Instance().EntryNames(), IsEmpty());
  ExpectNotifiedThenRefreshed(materialChanges);
}

// The id goes in the low word of wParam and the notification code in the high word, as WM_COMMAND
// has them; slot 0 is the high map and slot 1 the low one.
struct MapButtonCase {
  const char* name;
  WORD id;
  WORD notification;
  int slot;
};
void PrintTo(const MapButtonCase& c, std::ostream* out) { *out << c.name; }

class MapButton : public EditTest, public ::testing::WithParamInterface<MapButtonCase> {};

TEST_P(MapButton, AsksTheEditorForThatSlotWhateverTheNotification) {
  const MapButtonCase& c = GetParam();
  TextureMap* chosen = nullptr;
  // Stands in for the user's choice in the editor. It captures by reference so that the test can
  // compare the map made here with the one that ends up in the slot.
  editor->SetMapChooser([&chosen](MtlBase&, int) -> TextureMap* {
    chosen = new SolidMap();
    chosen->SetName("Tide");
    return chosen;
  });
  EXPECT_EQ(SendMessageA(page, WM_COMMAND, MAKEWPARAM(c.id, c.notification),
                         reinterpret_cast<LPARAM>(GetDlgItem(page, c.id))),
            FALSE);
  // Sending the click must only queue the request. The chooser runs in the Pump below, so chosen
  // is still null at this point.
  EXPECT_THAT(editor->OfferedSlots(), IsEmpty()) << "posted, not sent";
  EXPECT_EQ(WindowSystem::Instance().QueuedMessages(), 1u);

  Pump();
  EXPECT_THAT(editor->OfferedSlots(), ElementsAre(c.slot)) << "and for this very texture";
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(texture->inputMap[c.slot], chosen);
  // With two slots, 1 - slot is the other one: slot 0 checks 1, and slot 1 checks 0.
  EXPECT_EQ(texture->inputMap[1 - c.slot], nullptr);
  EXPECT_EQ(Text(c.slot == 0 ? IDC_HIGH_MAP : IDC_LOW_MAP), chosen->GetFullName().str());
  EXPECT_EQ(Text(c.slot == 0 ? IDC_LOW_MAP : IDC_HIGH_MAP), UNDEFINED);
  // The host's assignment is the one entry; the panel's click adds none of its own.
  EXPECT_THAT(UndoStack::Instance().EntryNames(), ElementsAre("Assign Map"));
}

// The codes 5 and 0xFFFF, the largest a word can hold, show that the panel does not look at the
// notification at all.
INSTANTIATE_TEST_SUITE_P(
    Clicks, MapButton,
    ::testing::Values(MapButtonCase{"HighClicked", IDC_HIGH_MAP, 0, 0},
                      MapButtonCase{"LowClicked", IDC_LOW_MAP, 0, 1},
                      MapButtonCase{"HighDoubleClicked", IDC_HIGH_MAP, 5, 0},
                      MapButtonCase{"LowAnyCode", IDC_LOW_MAP, 0xFFFF, 1}),
    CaseName());

struct MouseCase {
  const char* name;
  UINT message;
  bool forwarded;
};
void PrintTo(const MouseCase& c, std::ostream* out) { *out << c.name; }

class MouseMessage : public EditTest, public ::testing::WithParamInterface<MouseCase> {};

// The panel answers FALSE whether or not it forwards, so only the editor's record tells the two
// apart.
TEST_P(MouseMessage, ReachesTheEditorOnlyForMovesAndTheLeftButton) {
  const MouseCase& c = GetParam();
  const WPARAM keys = 0x0001;
  // Packed as mouse messages carry it, y = 42 in the high word and x = 17 in the low one. Two
  // different values would reveal swapped or rebuilt coordinates.
  const LPARAM where = (42 << 16) | 17;
  EXPECT_EQ(SendMessageA(page, c.message, keys, where), FALSE);
  if (c.forwarded) {
    // Fatal, because the next line indexes the first message.
    ASSERT_EQ(editor->MouseMessages().size(), 1u);
    const MaterialEditor::MouseMessage& m = editor->MouseMessages()[0];
    EXPECT_EQ(m.window, page);
    EXPECT_EQ(m.message, c.message);
    EXPECT_EQ(m.wParam, keys);
    EXPECT_EQ(m.lParam, where);
  } else {
    EXPECT_THAT(editor->MouseMessages(), IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MouseMessage,
    ::testing::Values(MouseCase{"Move", WM_MOUSEMOVE, true},
                      MouseCase{"LeftDown", WM_LBUTTONDOWN, true},
                      MouseCase{"LeftUp", WM_LBUTTONUP, true},
                      MouseCase{"LeftDoubleClick", WM_LBUTTONDBLCLK, false},
                      MouseCase{"RightDown", WM_RBUTTONDOWN, false},
                      MouseCase{"RightUp", WM_RBUTTONUP, false}),
    CaseName());

}  // namespace
}  // namespace panel_test
