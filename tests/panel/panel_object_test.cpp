// The panel object: what it shows after creation, its bindings, the colors it packs, and the
// operations through which the host drives it.
#include <cmath>
#include <limits>
#include <string>

#include "panel_fixture.h"
#include "standin/maps/solid_map.h"
#include "standin/maps/std_uvgen.h"
#include "support/case_name.h"

using namespace standin;

namespace panel_test {
namespace {

using ::testing::InSequence;
using ::testing::StrictMock;

// Tests the panel object from construction to deletion: binding, loading, painting, time changes,
// moving between textures and activation. Most tests plant a wrong value in a control and then see
// whether an operation replaces it with the texture's, which tells a reload from no action. Where
// the order or the absence of calls matters, a strict mock takes the place of the coordinate
// panel, a swatch or a spinner; the real pointer must be put back before the mock goes out of
// scope, because the panel is used again at teardown. PackRGB is tested apart, without a window.
class MockSpinner : public ISpinnerControl {
 public:
  MOCK_METHOD(float, GetFloatValue, (), (override));
  MOCK_METHOD(void, SetValue, (float, int), (override));
  MOCK_METHOD(void, SetScale, (float), (override));
};

class MockSwatch : public IColorSwatch {
 public:
  MOCK_METHOD(DWORD, GetColor, (), (override));
  MOCK_METHOD(void, SetColor, (DWORD, int), (override));
  MOCK_METHOD(void, Activate, (int), (override));
};

TEST_F(PanelTest, CreatePanelShowsTheTexturesValuesOnTheEditorsPage) {
  // The listener is attached before the panel exists, so a change message sent while the panel is
  // being built or loaded would be recorded too.
  Listen();
  Open();
  EXPECT_EQ(SpinnerValues(), (std::array<float, 4>{1.5f, 0.1f, 2.0f, 0.1f}));
  // Red sits in the low byte. The high color (0.8, 0.2, 0.7) gives 204, 51 and 178, or CC, 33 and
  // B2, and so reads 0x00B233CC.
  EXPECT_EQ(SwatchColors(), (std::array<DWORD, 2>{0x00B233CC, 0x000000FF}));
  EXPECT_EQ(Text(IDC_HIGH_MAP), UNDEFINED);
  EXPECT_EQ(Text(IDC_LOW_MAP), UNDEFINED);
  EXPECT_EQ(Text(IDC_UX_PHASE_EDIT), "1.500");

  // The coordinate generator's page comes first: the panel makes it before its own.
  ASSERT_EQ(editor->RollupPages().size(), 2u);
  EXPECT_EQ(editor->RollupPages()[0].title, "Coordinates");
  EXPECT_EQ(editor->RollupPages()[0].window,
            dynamic_cast<UVGenPage&>(*dlg->coordPanel).Page());
  EXPECT_EQ(editor->RollupPages()[1].title, "Lumatide Setup");
  EXPECT_EQ(editor->RollupPages()[1].window, page);
  // The window finds its panel through this pointer, so it has to match the object the editor
  // holds.
  EXPECT_EQ(GetWindowLongPtrA(page, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(dlg));
  EXPECT_EQ(texture->panel, dlg);
  EXPECT_EQ(dlg->GetTexture(), texture);
  EXPECT_EQ(dlg->GetClassIdentity(), Class_ID(0x0AD22FBE, 0x44F54C8D));
  EXPECT_EQ(dlg->editorWindow, editor->Window());
  EXPECT_EQ(dlg->controlsValid, 0) << "the first paint reloads once more";
  EXPECT_EQ(dynamic_cast<UVGenPage&>(*dlg->coordPanel).GetTexture(), texture->coordGen);

  // Loading sets the controls without notification: no hold, no store, no message.
  EXPECT_TRUE(listener->changes.empty());
  EXPECT_TRUE(UndoStack::Instance().EntryNames().empty());
  EXPECT_EQ(editor->MaterialChangedCount(), 0);
}

// The packed value is written as 0x00BBGGRR, the reverse of the order in which Color takes its
// channels.
struct PackCase {
  const char* name;
  Color color;
  DWORD packed;
};
void PrintTo(const PackCase& c, std::ostream* out) { *out << c.name; }

class PackRGB : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackRGB, GivesTheClampedChannelsRoundedHalfUp) {
  EXPECT_EQ(LumatideDlg::PackRGB(GetParam().color), GetParam().packed);
}

// Neither value has an integer equivalent, so both must be dealt with before a channel is
// converted; such a conversion is undefined in C++.
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

// In the last case red is clamped to 1 and gives FF, green is clamped to 0, and blue at 0.5 gives
// 80, hence 0x008000FF.
INSTANTIATE_TEST_SUITE_P(
    Colors, PackRGB,
    ::testing::Values(
        PackCase{"Half", Color(0.5f, 0.5f, 0.5f), 0x00808080},  // 127.5 + 0.5 = 128
        PackCase{"White", Color(1, 1, 1), 0x00FFFFFF}, PackCase{"Black", Color(0, 0, 0), 0},
        PackCase{"RedInTheLowByte", Color(1, 0, 0), 0x000000FF},
        PackCase{"GreenInTheMiddleByte", Color(0, 1, 0), 0x0000FF00},
        PackCase{"BlueInTheHighByte", Color(0, 0, 1), 0x00FF0000},
        // 0.699999988 * 255 + 0.5 = 178.99999 in double precision
        PackCase{"PointSevenIsB2NotB3", Color(0.7f, 0.7f, 0.7f), 0x00B2B2B2},
        PackCase{"DefaultHigh", Color(0.8f, 0.2f, 0.7f), 0x00B233CC},
        PackCase{"AboveOneClampsToFF", Color(1.5f, 1.5f, 1.5f), 0x00FFFFFF},
        PackCase{"BelowZeroClampsToZero", Color(-0.2f, -0.2f, -0.2f), 0},
        PackCase{"NotANumberIsZero", Color(NOT_A_NUMBER, 1, NOT_A_NUMBER), 0x0000FF00},
        PackCase{"Infinities", Color(INFINITE, -INFINITE, 0.5f), 0x008000FF}),
    CaseName());

TEST_F(PanelTest, ThePageLeavesTheFocusToTheSystemWhichGivesItToTheFirstTabStop) {
  Open();
  // The swap button is the first stop in the tab order. Under Win32 rules the dialog manager sets
  // this focus when WM_INITDIALOG returns TRUE.
  EXPECT_EQ(WindowSystem::Instance().Focus(), GetDlgItem(page, IDC_SWAP));
}

TEST_F(PanelTest, InitDialogBindsTheControlsBeforeTheConstructorReturns) {
  // The placeholder is what a spinner shows between binding and loading. It differs from the
  // texture's value, 0.5 against 1.5 for the first phase, so an early load would be noticed.
  struct Expected {
    int spin, edit;
    float maximum, placeholder, scale;
  };
  const Expected spinners[4] = {{IDC_UX_PHASE_SPIN, IDC_UX_PHASE_EDIT, 100, 0.5f, 0.1f},
                                {IDC_UX_ITER_SPIN, IDC_UX_ITER_EDIT, 10, 0.01f, 0.01f},
                                {IDC_VY_PHASE_SPIN, IDC_VY_PHASE_EDIT, 100, 0.5f, 0.1f},
                                {IDC_VY_ITER_SPIN, IDC_VY_ITER_EDIT, 10, 0.01f, 0.01f}};
  // Built directly, because CreatePanel and the editor hand back a panel whose controls are
  // already loaded.
  auto* panel = new LumatideDlg(editor->Window(), &*editor, texture);
  page = panel->panelWindow;
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(GetWindowLongPtrA(page, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(panel));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(spinners[i].spin);
    SpinnerControl& s = Spinner(spinners[i].spin);
    EXPECT_EQ(static_cast<ISpinnerControl*>(&s), panel->spinner[i]);
    EXPECT_EQ(s.EditWindow(), GetDlgItem(page, spinners[i].edit));
    EXPECT_EQ(s.Minimum(), 0.0f);
    EXPECT_EQ(s.Maximum(), spinners[i].maximum);
    EXPECT_EQ(s.GetFloatValue(), spinners[i].placeholder) << "not loaded yet";
    EXPECT_EQ(s.Scale(), spinners[i].scale);
  }
  const char* names[2] = {"High", "Low"};
  for (int i = 0; i < 2; ++i) {
    ColorSwatchControl& s = Swatch(SWATCH_IDS[i]);
    EXPECT_EQ(static_cast<IColorSwatch*>(&s), panel->swatch[i]);
    EXPECT_EQ(s.Name(), names[i]);
    // Unlike the spinners, the swatches start with the texture's own colors, taken from inputColor
    // and not from a placeholder.
    EXPECT_EQ(s.GetColor(), LumatideDlg::PackRGB(texture->inputColor[i]));
  }
  EXPECT_EQ(panel->controlsValid, 0);
  EXPECT_EQ(panel->inMessage, 0);
  // The editor was never given this panel to show, so the test has to delete it.
  panel->DeletePanel();
}

TEST_F(PanelTest, PaintReloadsTheControlsOncePerStaleness) {
  Open();
  SpinnerControl& phase = Spinner(IDC_UX_PHASE_SPIN);
  // Returns 42 if the paint left the controls alone and the texture's value if it reloaded them.
  // The planted 42 stays in the control: the first reload still finds 1.5 in the texture.
  auto paint = [&] {
    phase.SetValue(42.0f, 0);  // what the control shows, not what the texture holds
    InvalidateRect(page, nullptr, FALSE);
    Pump();
    return phase.GetFloatValue();
  };
  EXPECT_EQ(paint(), 1.5f) << "stale since construction";
  EXPECT_EQ(dlg->controlsValid, 1);
  EXPECT_EQ(paint(), 42.0f) << "valid: the paint leaves the controls alone";
  texture->paramBlock->SetValue(PARAM_UX_PHASE, 0, 3.25f);
  EXPECT_EQ(dlg->controlsValid, 0);
  EXPECT_EQ(paint(), 3.25f);
  EXPECT_EQ(paint(), 42.0f);
  // FALSE from a dialog procedure leaves the message to default processing, which validates the
  // window. A handler that claimed WM_PAINT without validating would be sent it again and again.
  EXPECT_EQ(SendMessageA(page, WM_PAINT, 0, 0), FALSE);
}

TEST_F(PanelTest, SetCurrentTimeActsOnlyOnANewTimeAndTellsTheCoordinatePanelFirst) {
  // Keys of 1 at time 0 and 3 at time 4800 make the value depend on time: at 2400 it is 1 + 2 *
  // 2400 / 4800 = 2.
  texture->paramBlock->SetKey(PARAM_UX_PHASE, 0, 1.0f);
  texture->paramBlock->SetKey(PARAM_UX_PHASE, 4800, 3.0f);
  Open();
  // Clears the first paint, so that paintPending below reports only what SetCurrentTime does.
  Pump();
  // A strict mock fails on a call that was not announced, so the call with an unchanged time also
  // proves that the coordinate panel is not told.
  StrictMock<MockEditorPanel> coordinates;
  EditorPanel* const realCoordinates = std::exchange(dlg->coordPanel, &coordinates);

  // The same time: nothing at all, not even the cache.
  Spinner(IDC_UX_PHASE_SPIN).SetValue(42.0f, 0);
  // An emptied interval serves as a probe: updating the texture's cache would fill it again.
  texture->validInterval.SetEmpty();
  dlg->SetCurrentTime(0);
  EXPECT_TRUE(texture->validInterval.Empty());
  EXPECT_EQ(Spinner(IDC_UX_PHASE_SPIN).GetFloatValue(), 42.0f);
  EXPECT_FALSE(PageWindow().paintPending);

  EXPECT_CALL(coordinates, SetCurrentTime(2400)).WillOnce([&](TimeTick) {
    EXPECT_EQ(dlg->currentTime, 0) << "told before the panel's own time changes";
    EXPECT_EQ(Spinner(IDC_UX_PHASE_SPIN).GetFloatValue(), 42.0f) << "and before loading";
  });
  // Goes through the editor, as a time change by the host does, and not straight to the panel.
  editor->SetCurrentTime(2400);
  ::testing::Mock::VerifyAndClearExpectations(&coordinates);
  dlg->coordPanel = realCoordinates;

  EXPECT_EQ(dlg->currentTime, 2400);
  EXPECT_EQ(Spinner(IDC_UX_PHASE_SPIN).GetFloatValue(), 2.0f) << "halfway between the keys";
  EXPECT_EQ(SpinnerValues(), BlockSpinnerValues());
  // The controls are loaded at once and the page is still marked for painting, without erasing its
  // background.
  EXPECT_TRUE(PageWindow().paintPending);
  EXPECT_FALSE(PageWindow().eraseAsked);
}

TEST_F(PanelTest, ReloadLoadsTheControlsWithoutInvalidatingThePage) {
  Open();
  Pump();  // the page's first paint
  // Both planted values differ from the texture's 0.1 and pure red, so only a reload can bring
  // those back.
  Spinner(IDC_VY_ITER_SPIN).SetValue(5.0f, 0);
  Swatch(IDC_LOW_SWATCH).SetColor(0x00123456, 0);
  dlg->Reload();
  EXPECT_EQ(SpinnerValues(), (std::array<float, 4>{1.5f, 0.1f, 2.0f, 0.1f}));
  EXPECT_EQ(SwatchColors(), (std::array<DWORD, 2>{0x00B233CC, 0x000000FF}));
  EXPECT_FALSE(PageWindow().paintPending);
}

TEST_F(PanelTest, AttachTextureMovesThePanelToAnotherTexture) {
  Open();
  Lumatide* other = NewTexture();
  // Stored into the block only, as a loaded scene leaves them: the texture's cache is stale
  // until its next update, so the panel must update it before it reads it.
  other->paramBlock->SetValue(PARAM_UX_PHASE, 0, 3.0f);
  Color low(0, 0.5f, 0);
  // Half green packs to 127.5 + 0.5 = 128, or 80 in the middle byte, which is the 0x00008000
  // expected after the move.
  other->paramBlock->SetValue(PARAM_LOW, 0, low);
  auto* map = new SolidMap();
  map->SetName("Swell");
  other->SetSubMap(0, map);
  // Set before the move, so that the test can tell whether the panel keeps its time when it
  // changes texture.
  editor->SetCurrentTime(160);
  // Counted while the panel is open. An equal count after the move, together with the same page
  // window, shows that the controls were not built a second time.
  const long spinners = SpinnerControl::LiveCount();

  EXPECT_EQ(editor->OpenTexture(other), dlg) << "the host moves the open panel";
  EXPECT_EQ(dlg->texture, other);
  EXPECT_EQ(other->panel, dlg);
  EXPECT_EQ(texture->panel, nullptr);
  EXPECT_EQ(dlg->coordPanel->GetTexture(), other->coordGen);
  EXPECT_EQ(dlg->currentTime, 160);
  EXPECT_EQ(dlg->panelWindow, page);
  EXPECT_EQ(SpinnerControl::LiveCount(), spinners) << "the controls stay";
  EXPECT_EQ(SpinnerValues(), (std::array<float, 4>{3.0f, 0.1f, 2.0f, 0.1f}));
  EXPECT_EQ(SwatchColors(), (std::array<DWORD, 2>{0x00B233CC, 0x00008000}));
  EXPECT_EQ(Text(IDC_HIGH_MAP), map->GetFullName().str());
  EXPECT_EQ(Text(IDC_LOW_MAP), UNDEFINED);
}

TEST_F(PanelTest, AttachTextureToTheSameTextureReattachesAndReloads) {
  Open();
  StrictMock<MockEditorPanel> coordinates;
  EditorPanel* const realCoordinates = std::exchange(dlg->coordPanel, &coordinates);
  // Expected exactly once, even though the generator is the one already attached: there is no
  // shortcut for the same texture.
  EXPECT_CALL(coordinates, AttachTexture(texture->coordGen));
  Spinner(IDC_UX_ITER_SPIN).SetValue(5.0f, 0);
  dlg->AttachTexture(texture);
  ::testing::Mock::VerifyAndClearExpectations(&coordinates);
  dlg->coordPanel = realCoordinates;
  // The old and new texture are one object here. If the old link were cleared after the new one
  // was set, this would be null.
  EXPECT_EQ(texture->panel, dlg);
  EXPECT_EQ(dlg->texture, texture);
  EXPECT_EQ(Spinner(IDC_UX_ITER_SPIN).GetFloatValue(), 0.1f);
}

enum class Foreign { SOLID_MAP, COORDINATE_GENERATOR };
struct ForeignCase {
  const char* name;
  Foreign kind;
  std::size_t reports;  // the class check fails for both; the super-class check only for one
};
void PrintTo(const ForeignCase& c, std::ostream* out) { *out << c.name; }

class AttachForeign : public PanelTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(AttachForeign, IsReportedAndLeavesThePanelOnItsTexture) {
  Open();
  ReferenceTarget* foreign = nullptr;
  if (GetParam().kind == Foreign::SOLID_MAP) {
    foreign = new SolidMap();
  } else {
    foreign = new StdUVGen();
  }
  // A marker that would be overwritten if the panel loaded anything before or after rejecting the
  // object.
  Spinner(IDC_UX_PHASE_SPIN).SetValue(42.0f, 0);
  dlg->AttachTexture(foreign);

  // A copy, so the entries remain readable whatever happens to the global list.
  const std::vector<AssertReport> reports = AssertReports();
  ASSERT_EQ(reports.size(), GetParam().reports);
  for (const AssertReport& r : reports) {
    EXPECT_EQ(r.file, "lumatide_dlg.cpp");
    EXPECT_GT(r.line, 0);
  }
  // Two reports also show that the first failed check does not keep the second from running.
  if (reports.size() == 2) {
    EXPECT_NE(reports[0].line, reports[1].line) << "one line per check";
  }
  EXPECT_EQ(dlg->texture, texture);
  EXPECT_EQ(texture->panel, dlg);
  EXPECT_EQ(dlg->coordPanel->GetTexture(), texture->coordGen);
  EXPECT_EQ(Spinner(IDC_UX_PHASE_SPIN).GetFloatValue(), 42.0f) << "nothing was loaded";
  // TearDown treats remaining reports as a failure, so the expected ones have to be removed here.
  ClearAssertReports();
  // The panel refused the object and did not take it over, so the test still has to delete it.
  foreign->DeleteMe();
}

// A solid map is still a texture map and fails the class check alone, giving one report. The
// generator belongs to another super class as well and gives two.
INSTANTIATE_TEST_SUITE_P(
    Objects, AttachForeign,
    ::testing::Values(ForeignCase{"TextureMapOfAnotherClass", Foreign::SOLID_MAP, 1},
                      ForeignCase{"CoordinateGenerator", Foreign::COORDINATE_GENERATOR, 2}),
    CaseName());

TEST_F(PanelTest, AttachTextureToALumatideReportsNothing) {
  Open();
  // The counterpart to the rejected objects: a second texture of the right class has to pass both
  // checks.
  dlg->AttachTexture(NewTexture());
  EXPECT_TRUE(AssertReports().empty());
}

TEST_F(PanelTest, ActivatePanelReachesBothSwatchesHighFirstAndNoSpinner) {
  Open();
  StrictMock<MockSwatch> high, low;
  // No expectations are set on these, so a call to a spinner during activation fails the test.
  StrictMock<MockSpinner> spinners[4];
  IColorSwatch* realSwatches[2] = {dlg->swatch[0], dlg->swatch[1]};
  ISpinnerControl* realSpinners[4];
  for (int i = 0; i < 4; ++i) realSpinners[i] = std::exchange(dlg->spinner[i], &spinners[i]);
  dlg->swatch[0] = &high;
  dlg->swatch[1] = &low;
  {
    // One sequence spans both calls below, so high must come before low within each, and
    // activation with 0 must be finished before activation with 1.
    InSequence order;
    EXPECT_CALL(high, Activate(0));
    EXPECT_CALL(low, Activate(0));
    EXPECT_CALL(high, Activate(1));
    EXPECT_CALL(low, Activate(1));
  }
  dlg->ActivatePanel(0);
  dlg->ActivatePanel(1);
  for (int i = 0; i < 4; ++i) dlg->spinner[i] = realSpinners[i];
  dlg->swatch[0] = realSwatches[0];
  dlg->swatch[1] = realSwatches[1];
}

TEST_F(PanelTest, DeletePanelReleasesTheControlsAndTheWindowLeadsToNoPanel) {
  Listen();
  // Created by the texture and not opened in the editor, so the test can delete the panel while
  // the editor still has the page.
  EditorPanel* panel = texture->CreatePanel(editor->Window(), &*editor);
  page = static_cast<LumatideDlg*>(panel)->panelWindow;
  // The texture's four, and one for each parameter of its coordinate generator.
  EXPECT_EQ(SpinnerControl::LiveCount(), before.spinners + 4 + UVGenPage::PARAM_COUNT);
  EXPECT_EQ(ColorSwatchControl::LiveCount(), before.swatches + 2);
  EXPECT_EQ(UVGenPage::LiveCount(), before.coordPanels + 1);

  panel->DeletePanel();
  EXPECT_EQ(SpinnerControl::LiveCount(), before.spinners);
  EXPECT_EQ(ColorSwatchControl::LiveCount(), before.swatches);
  EXPECT_EQ(UVGenPage::LiveCount(), before.coordPanels);
  EXPECT_EQ(texture->panel, nullptr);
  ASSERT_TRUE(WindowSystem::Instance().Exists(page)) << "the page is the editor's to remove";
  // The window outlives the panel, so its stored pointer must be cleared, or the messages sent
  // below would reach a deleted object.
  EXPECT_EQ(GetWindowLongPtrA(page, GWLP_USERDATA), 0);

  // From here the name hides the fixture's live counts and means the parameters as they were
  // before the messages.
  const Params before = BlockParams();
  // The messages stand for a button click, a spinner press and a mouse move. The checks after them
  // look for what each could have caused: changed parameters, an open hold, or mouse input passed
  // to the editor.
  EXPECT_EQ(SendMessageA(page, WM_COMMAND, IDC_SWAP, 0), 0);
  EXPECT_EQ(SendMessageA(page, SPINNER_PRESSED, IDC_UX_PHASE_SPIN, 0), 0);
  EXPECT_EQ(SendMessageA(page, WM_MOUSEMOVE, 0, 0), 0);
  EXPECT_EQ(BlockParams(), before);
  EXPECT_EQ(UndoStack::Instance().OpenHolds(), 0);
  EXPECT_TRUE(editor->MouseMessages().empty());
  // The listener has been attached since before creation, so this covers the panel's whole life
  // and not just the messages above.
  EXPECT_TRUE(listener->changes.empty());
}

}  // namespace
}  // namespace panel_test
