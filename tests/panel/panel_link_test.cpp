// The link between a texture and its panel: the page's tab order, the map buttons' captions,
// the stale marking on outside changes, and a texture that its panel has left.
#include <string>
#include <vector>

#include "panel_fixture.h"
#include "standin/maps/checker_map.h"
#include "standin/windowing/dialog_template.h"
#include "standin/maps/solid_map.h"
#include "standin/maps/std_uvgen.h"
#include "support/case_name.h"

using namespace standin;

namespace panel_test {
namespace {

using ::testing::ElementsAre;

// Exercises the link between a texture and its page in both directions: tab order, captions,
// marking after edits, and silence once the two have parted. The tests work on real windows
// through the fixture's editor and compare paintCount and paintPending with the panel's
// controlsValid flag. A parameter change only marks the page; the controls reload when Pump()
// delivers the paint, so checks before and after a pump expect different states. Open() fills in
// the fixture's dlg and page, so a test that builds a panel by hand must set page before reading
// captions and must delete that panel itself.
int IdOf(HWND control) { return WindowSystem::Instance().Find(control)->id; }

TEST_F(PanelTest, TabKeyVisitsTheButtonsThenTheEditFieldsSkippingSwatchesAndSpinners) {
  Open();
  std::vector<int> forward;
  HWND at = nullptr;
  // Starting from null gives the first stop. Seven steps cover the distinct stops and the eighth
  // must come back to IDC_SWAP, which proves that nothing else is in the ring.
  for (int i = 0; i < 8; ++i) {
    at = GetNextDlgTabItem(page, at, FALSE);
    forward.push_back(IdOf(at));
  }
  EXPECT_THAT(forward, ElementsAre(IDC_SWAP, IDC_HIGH_MAP, IDC_LOW_MAP, IDC_UX_PHASE_EDIT,
                                   IDC_UX_ITER_EDIT, IDC_VY_PHASE_EDIT, IDC_VY_ITER_EDIT,
                                   IDC_SWAP))
      << "seven stops, then round again";
  // TRUE walks backwards, so the step from the first stop has to wrap to the last one.
  EXPECT_EQ(IdOf(GetNextDlgTabItem(page, GetDlgItem(page, IDC_SWAP), TRUE)), IDC_VY_ITER_EDIT);
}

TEST_F(PanelTest, MapButtonsAreEmptyUntilTheSubMapNamesAreShown) {
  // Only the address matters: it identifies the module whose resources hold the dialog template.
  static const int inThisProgram = 0;
  std::string error;
  const auto parsed = DialogTemplate::Parse(
      FindModuleResource(ModuleOfAddress(&inThisProgram), RT_DIALOG, IDD_LUMATIDE_PANEL), error);
  ASSERT_TRUE(parsed) << error;
  for (const DialogItemTemplate& item : parsed->items) {
    if (item.id == IDC_HIGH_MAP || item.id == IDC_LOW_MAP) {
      EXPECT_EQ(item.title, TemplateName{}) << "template text of " << item.id;
    }
  }

  // The constructor builds the page; only loading the controls names the maps.
  auto* panel = new LumatideDlg(editor->Window(), &*editor, texture);
  // The helpers look controls up through page, and Open(), which normally sets it, is not used
  // here.
  page = panel->panelWindow;
  EXPECT_EQ(Text(IDC_HIGH_MAP), "");
  EXPECT_EQ(Text(IDC_LOW_MAP), "");
  panel->LoadControls();
  EXPECT_EQ(Text(IDC_HIGH_MAP), UNDEFINED);
  EXPECT_EQ(Text(IDC_LOW_MAP), UNDEFINED);
  panel->DeletePanel();
}

struct SubMapCase {
  const char* name;
  bool high, low;
};
void PrintTo(const SubMapCase& c, std::ostream* out) { *out << c.name; }

class SubMapNames : public PanelTest, public ::testing::WithParamInterface<SubMapCase> {};

TEST_P(SubMapNames, AreTheMapsFullNamesOrUndefined) {
  const SubMapCase& c = GetParam();
  Open();
  TextureMap* maps[2] = {c.high ? static_cast<TextureMap*>(new SolidMap()) : nullptr,
                         c.low ? static_cast<TextureMap*>(new CheckerMap()) : nullptr};
  std::string expected[2];
  for (int i = 0; i < 2; ++i) {
    if (maps[i]) {
      // A name set by the test makes the full name differ from what an unnamed map would give.
      maps[i]->SetName(i == 0 ? "Crest" : "Trough");
      texture->SetSubMap(i, maps[i]);
      expected[i] = maps[i]->GetFullName().str();
    } else {
      expected[i] = UNDEFINED;
    }
  }
  // Through SetSubMap on the open panel, then through LoadControls on a new one.
  for (const char* when : {"assigned", "reopened"}) {
    EXPECT_EQ(Text(IDC_HIGH_MAP), expected[0]) << when;
    EXPECT_EQ(Text(IDC_LOW_MAP), expected[1]) << when;
    // Closing discards the page, so the second round reads a new window whose captions can only
    // come from loading. The panel opened after the last round is closed by TearDown.
    editor->CloseTexture();
    Open();
  }
  // The expected text comes from GetFullName() itself, so the comparison alone would also pass if
  // the given name were lost. This ties it to "Crest".
  if (c.high) {
    EXPECT_NE(expected[0].find("Crest"), std::string::npos) << expected[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, SubMapNames,
                         ::testing::Values(SubMapCase{"None", false, false},
                                           SubMapCase{"HighOnly", true, false},
                                           SubMapCase{"Both", true, true}),
                         CaseName());

enum class Source { PARAMETER_BLOCK, SUB_MAP, COORDINATES };

struct StaleCase {
  const char* name;
  Source source;
  bool marksStale;
};
void PrintTo(const StaleCase& c, std::ostream* out) { *out << c.name; }

// Coordinate settings have their own page with its own spinners, so a change there leaves nothing
// on this page out of date and must not mark it.
class StaleMarking : public PanelTest, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleMarking, AnOutsideChangeGivesOnePaintWithoutErase) {
  const StaleCase& c = GetParam();
  auto* map = new SolidMap();
  texture->SetSubMap(0, map);
  Open();
  // A new panel starts with controlsValid at 0. This paint brings it to 1, so that a later 0 can
  // only come from the change under test.
  InvalidateRect(page, nullptr, FALSE);
  Pump();
  ASSERT_EQ(dlg->controlsValid, 1);
  const int paints = PageWindow().paintCount;

  // Two changes while the panel is idle: one paint for both.
  for (float value : {4.0f, 5.0f}) {
    switch (c.source) {
      case Source::PARAMETER_BLOCK:
        texture->paramBlock->SetValue(PARAM_UX_PHASE, 0, value);
        break;
      case Source::SUB_MAP:
        // Dividing by 8 gives red values of 0.5 and 0.625, two different colors within range, so
        // both passes really change the map.
        map->SetColor(Color(value / 8, 0, 0), 0);
        break;
      case Source::COORDINATES: {
        StdUVGen::Settings s;
        s.uOffset = value;
        dynamic_cast<StdUVGen&>(*texture->coordGen).SetSettings(s);
        break;
      }
    }
  }
  // Both changes have been made by now without a pump between them, so the page holds one pending
  // paint and the count below rises by one, not two.
  EXPECT_EQ(dlg->controlsValid, c.marksStale ? 0 : 1);
  EXPECT_EQ(PageWindow().paintPending, c.marksStale);
  Pump();
  EXPECT_EQ(PageWindow().paintCount, paints + (c.marksStale ? 1 : 0));
  EXPECT_FALSE(PageWindow().lastPaintErased);
  EXPECT_EQ(dlg->controlsValid, 1);
  EXPECT_EQ(SpinnerValues(), BlockSpinnerValues()) << "the paint reloaded the controls";
}

INSTANTIATE_TEST_SUITE_P(
    Senders, StaleMarking,
    ::testing::Values(StaleCase{"ParameterBlock", Source::PARAMETER_BLOCK, true},
                      StaleCase{"SubMap", Source::SUB_MAP, true},
                      StaleCase{"CoordinateGenerator", Source::COORDINATES, false}),
    CaseName());

enum class Leaving { ATTACH_TO_ANOTHER, DELETE_PANEL };
std::string NameOf(Leaving way) {
  return way == Leaving::ATTACH_TO_ANOTHER ? "AttachTextureToAnother" : "DeletePanel";
}
void PrintTo(Leaving way, std::ostream* out) { *out << NameOf(way); }

class LeftTexture : public PanelTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(LeftTexture, NoLongerTouchesThePanel) {
  if (GetParam() == Leaving::ATTACH_TO_ANOTHER) {
    Open();
    // The move must cut the first texture's link to the panel, although the panel itself lives on
    // and now serves the second texture.
    editor->OpenTexture(NewTexture());
    ASSERT_EQ(editor->Panel(), dlg) << "the same panel moved";
  } else {
    // Deleted by the host while the editor keeps its page.
    EditorPanel* panel = texture->CreatePanel(editor->Window(), &*editor);
    page = static_cast<LumatideDlg*>(panel)->panelWindow;
    panel->DeletePanel();
  }
  EXPECT_EQ(texture->panel, nullptr);
  // Only Open() sets dlg, so it is null in the DELETE_PANEL case. For the moved panel this paint
  // makes controlsValid 1, which the last checks rely on.
  if (dlg) InvalidateRect(page, nullptr, FALSE);
  Pump();  // what the page waits for, its first paint among it
  const std::string captions[2] = {Text(IDC_HIGH_MAP), Text(IDC_LOW_MAP)};
  const int paints = PageWindow().paintCount;

  // From here on the texture that was left is edited, with one parameter change and one sub-map
  // change, since they reach a panel by different routes.
  texture->paramBlock->SetValue(PARAM_UX_PHASE, 0, 7.0f);
  texture->SetSubMap(0, new SolidMap());
  EXPECT_FALSE(PageWindow().paintPending);
  Pump();
  EXPECT_EQ(PageWindow().paintCount, paints);
  EXPECT_EQ(Text(IDC_HIGH_MAP), captions[0]);
  EXPECT_EQ(Text(IDC_LOW_MAP), captions[1]);
  if (dlg) {
    EXPECT_EQ(dlg->controlsValid, 1);
    // The left texture now holds 7, so 1.5 shows that its value did not leak into the moved panel.
    EXPECT_EQ(Spinner(IDC_UX_PHASE_SPIN).GetFloatValue(), 1.5f) << "the other texture's value";
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, LeftTexture,
                         ::testing::Values(Leaving::ATTACH_TO_ANOTHER, Leaving::DELETE_PANEL),
                         [](const auto& row) { return NameOf(row.param); });

}  // namespace
}  // namespace panel_test
