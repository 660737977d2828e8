#include "standin/editor/material_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/custom_controls.h"
#include "standin/windowing/spinner_control.h"
#include "standin/maps/std_uvgen.h"
#include "tests/standin/windowing/dialog_page.h"
#include "standin/objects/undo_stack.h"
#include "standin/maps/uvgen_page.h"
#include "standin/windowing/window_system.h"

using namespace standin;

namespace {
constexpr int PAGE_TEMPLATE = 7;
// A made-up handle. The fixture's template lookup compares it and never reads through it.
const auto MODULE = reinterpret_cast<HINSTANCE>(0x5000);
// The two differ in the second part only, so a comparison that looked at the first part alone
// would take them for the same class.
constexpr Class_ID TEST_CLASS(0x7E57, 1), OTHER_CLASS(0x7E57, 2);

// Shared by all textures and panels in the file, and destructors write to it too. Tests clear it
// just before the step they check.
std::vector<std::string> events;

class TestPanel;

// A texture with two sub-map slots whose panel adds one page, as a plug-in's texture does.
class TestTexture : public TextureMap {
 public:
  explicit TestTexture(Class_ID id = TEST_CLASS) : id(id) {}
  ~TestTexture() override { events.push_back("texture deleted"); }
  Class_ID ClassID() override { return id; }
  SClass_ID SuperClassCode() override { return TEXMAP_CLASS_CODE; }
  ColorA EvaluateColor(ShadingContext&) override { return ColorA{}; }
  int NumRefs() override { return 2; }
  ReferenceTarget* GetReference(int i) override { return maps[i]; }
  // The index must be 0 or 1, and whatever is stored has to be a TextureMap, because the cast does
  // not check.
  void SetReference(int i, ReferenceTarget* t) override { maps[i] = static_cast<TextureMap*>(t); }
  int SubMapCount() override { return 2; }
  TextureMap* GetSubMap(int i) override { return maps[i]; }
  // Goes through ReplaceReference and does not write maps[i] itself, so the reference system
  // learns of the change.
  void SetSubMap(int i, TextureMap* map) override {
    events.push_back("SetSubMap " + std::to_string(i));
    ReplaceReference(i, map);
  }
  EditorPanel* CreatePanel(HWND editorWindow, MtlEditorParams* params) override;

  Class_ID id;
  TextureMap* maps[2] = {nullptr, nullptr};
};

class TestPanel final : public EditorPanel {
 public:
  TestPanel(HWND editorWindow, MtlEditorParams* params, TestTexture* texture)
      : editorWindow(editorWindow), texture(texture) {
    // The panel passes itself as the page's parameter, which PageProc gets back with
    // WM_INITDIALOG. The member's default value is set before this body runs, so a flag raised
    // during the call is not overwritten.
    page = params->AddRollupPage(MODULE, PAGE_TEMPLATE, PageProc, "Test Setup",
                                 reinterpret_cast<LPARAM>(this), 0);
    events.push_back(std::string("page added, initialised before: ") +
                     (initialised ? "yes" : "no"));
  }
  Class_ID GetClassIdentity() override { return TEST_CLASS; }
  void AttachTexture(ReferenceTarget* t) override {
    events.push_back("AttachTexture");
    texture = static_cast<TestTexture*>(t);
  }
  ReferenceTarget* GetTexture() override { return texture; }
  void SetCurrentTime(TimeTick t) override { events.push_back("SetCurrentTime " + std::to_string(t)); }
  void Reload() override {}
  void DeletePanel() override {
    // The event records whether the page still exists at this moment, so the tests can tell that
    // the panel goes before its window does.
    events.push_back(std::string("DeletePanel, page alive: ") +
                     (WindowSystem::Instance().Exists(page) ? "yes" : "no"));
    // The panel must have been made with new, and no member may be used after this line.
    delete this;
  }
  void ActivatePanel(int) override {}

  // A click on a map button, as a panel reports it.
  void ClickMap(WPARAM slot, LPARAM which) { PostMessageA(editorWindow, EDITOR_MAP_BUTTON, slot, which); }

  static INT_PTR PageProc(HWND, UINT message, WPARAM, LPARAM lParam) {
    // lParam is the panel only in WM_INITDIALOG. In other messages it means something else and
    // must not be cast.
    if (message == WM_INITDIALOG) reinterpret_cast<TestPanel*>(lParam)->initialised = true;
    return message == WM_INITDIALOG ? TRUE : FALSE;
  }

  HWND editorWindow;
  TestTexture* texture;
  HWND page = nullptr;
  bool initialised = false;

 private:
  // Private, so DeletePanel is the one way to end a panel, and a panel on the stack does not
  // compile.
  ~TestPanel() = default;
};

// Defined down here because it needs the complete TestPanel. The panel is released through
// DeletePanel and not by the texture.
EditorPanel* TestTexture::CreatePanel(HWND editorWindow, MtlEditorParams* params) {
  events.push_back("CreatePanel");
  return new TestPanel(editorWindow, params, this);
}

std::vector<std::uint8_t> PageBytes() {
  DialogPage t;
  // A single button is enough: the tests look for id 1135 to see that the page's controls were
  // created.
  t.controls.push_back({1135, BUTTON_CLASS, Named(""), 116, 87, 88, 12, SHOWN | WS_TABSTOP});
  return t.Bytes();
}

// The member order matters. The editor's lookup hands out spans into bytes, so bytes is declared
// first, which means it is built before the editor and destroyed after it.
class EditorTest : public ::testing::Test {
 protected:
  EditorTest()
      : bytes(PageBytes()),
        editor([this](HINSTANCE module, std::uint16_t type, std::uint16_t id) {
          // All three parts of the key must match. Anything else gets an empty span, which the
          // test for unknown templates relies on.
          const bool ours = module == MODULE && type == RT_DIALOG && id == PAGE_TEMPLATE;
          return ours ? std::span<const std::uint8_t>(bytes) : std::span<const std::uint8_t>();
        }) {
    events.clear();
  }
  ~EditorTest() override {
    // Runs while the editor member is still alive, so a panel left open is closed by the texture's
    // deletion. A test that deletes the texture itself must set the pointer to null.
    if (texture) texture->DeleteMe();
  }
  // The cast holds because a TestTexture creates no other kind of panel.
  TestPanel* Open() { return static_cast<TestPanel*>(editor.OpenTexture(texture)); }

  std::vector<std::uint8_t> bytes;
  MaterialEditor editor;
  TestTexture* texture = new TestTexture();
  using Events = std::vector<std::string>;
};
}  // namespace

TEST_F(EditorTest, AddsThePageFromTheModulesTemplateAndInitialisesItBeforeReturning) {
  TestPanel* panel = Open();
  ASSERT_TRUE(panel);
  // The "yes" shows that WM_INITDIALOG arrived while AddRollupPage was still running, not at a
  // later pump.
  EXPECT_EQ(events, (Events{"CreatePanel", "page added, initialised before: yes"}));
  ASSERT_EQ(editor.RollupPages().size(), 1u);
  EXPECT_EQ(editor.RollupPages()[0].window, panel->page);
  EXPECT_EQ(editor.RollupPages()[0].title, "Test Setup");
  const std::optional<Window> page = WindowSystem::Instance().Find(panel->page);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->parent, editor.Window());
  EXPECT_TRUE(GetDlgItem(panel->page, 1135));
  EXPECT_EQ(editor.Panel(), panel);
  EXPECT_EQ(editor.Texture(), texture);
}

TEST_F(EditorTest, AnUnknownTemplateGivesNoPage) {
  // First a wrong template id with the right module, then the right id with no module. Neither may
  // leave a page behind.
  EXPECT_EQ(editor.AddRollupPage(MODULE, 99, TestPanel::PageProc, "x", 0, 0), nullptr);
  EXPECT_NE(editor.LastError().find("99"), std::string::npos);
  EXPECT_EQ(editor.AddRollupPage(nullptr, PAGE_TEMPLATE, TestPanel::PageProc, "x", 0, 0), nullptr);
  EXPECT_TRUE(editor.RollupPages().empty());
}

TEST_F(EditorTest, TheMapButtonsMessageOffersTheSlotThroughThePump) {
  TestPanel* panel = Open();
  auto* chosen = new TestTexture();
  std::vector<std::pair<MtlBase*, int>> asked;
  editor.SetMapChooser([&](MtlBase& t, int slot) -> TextureMap* {
    asked.emplace_back(&t, slot);
    return chosen;
  });
  events.clear();
  // The slot travels in wParam and the texture's address in lParam.
  panel->ClickMap(1, reinterpret_cast<LPARAM>(texture));
  EXPECT_TRUE(asked.empty()) << "posted, not sent";
  WindowSystem::Instance().PumpMessages();
  EXPECT_EQ(asked, (std::vector<std::pair<MtlBase*, int>>{{texture, 1}}));
  EXPECT_EQ(events, Events{"SetSubMap 1"});
  EXPECT_EQ(texture->GetSubMap(1), chosen);
  EXPECT_EQ(editor.OfferedSlots(), std::vector<int>{1});
}

TEST_F(EditorTest, AMapButtonMessageForAnotherObjectOrSlotOffersNothing) {
  TestPanel* panel = Open();
  int calls = 0;
  editor.SetMapChooser([&](MtlBase&, int) -> TextureMap* {
    ++calls;
    return nullptr;  // cancelled
  });
  // The queued message carries this object's address, so the messages are pumped before it goes
  // out of scope.
  TestTexture stranger;
  panel->ClickMap(0, reinterpret_cast<LPARAM>(&stranger));
  // Slot 2 is one past the last of two, and -1 becomes the largest WPARAM value. Only the fourth
  // click names the open texture and a real slot, hence a single call.
  panel->ClickMap(2, reinterpret_cast<LPARAM>(texture));
  panel->ClickMap(static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(texture));
  panel->ClickMap(0, reinterpret_cast<LPARAM>(texture));
  events.clear();
  WindowSystem::Instance().PumpMessages();
  EXPECT_EQ(calls, 1);
  // The slot counts as offered even though the chooser returned nothing.
  EXPECT_EQ(editor.OfferedSlots(), std::vector<int>{0});
  EXPECT_TRUE(events.empty()) << "a cancelled choice assigns nothing";
}

TEST_F(EditorTest, DeletingTheTextureClosesItsPanelFirst) {
  Open();
  events.clear();
  // The panel holds a plain pointer to the texture, so it has to be gone before the texture's
  // destructor runs.
  texture->DeleteMe();
  // Keeps the fixture's destructor from deleting the texture a second time.
  texture = nullptr;
  EXPECT_EQ(events, (Events{"DeletePanel, page alive: yes", "texture deleted"}));
  EXPECT_EQ(editor.Panel(), nullptr);
  EXPECT_EQ(editor.Texture(), nullptr);
  EXPECT_TRUE(editor.RollupPages().empty());
}

TEST_F(EditorTest, ATextureOfTheSameClassTakesOverThePanelAndAnotherClassGetsItsOwn) {
  TestPanel* panel = Open();
  auto* second = new TestTexture();
  auto* other = new TestTexture(OTHER_CLASS);
  events.clear();
  // With the same class the panel and its page stay, and only the texture behind them changes.
  EXPECT_EQ(editor.OpenTexture(second), panel);
  EXPECT_EQ(events, Events{"AttachTexture"});
  EXPECT_EQ(panel->texture, second);
  EXPECT_EQ(editor.Texture(), second);

  events.clear();
  EXPECT_NE(editor.OpenTexture(other), nullptr);
  // The old panel is deleted before the new one is created, so the two pages never stand side by
  // side.
  EXPECT_EQ(events, (Events{"DeletePanel, page alive: yes", "CreatePanel",
                            "page added, initialised before: yes"}));
  EXPECT_EQ(editor.RollupPages().size(), 1u);
  // Closed before the deletions, so neither texture has an open panel when it goes.
  editor.CloseTexture();
  second->DeleteMe();
  other->DeleteMe();
}

TEST_F(EditorTest, TheEditorsTimeReachesItsPanel) {
  Open();
  events.clear();
  editor.SetCurrentTime(4800);
  EXPECT_EQ(editor.GetCurrentTime(), 4800);
  EXPECT_EQ(events, Events{"SetCurrentTime 4800"});
}

TEST_F(EditorTest, MouseMessagesAndMaterialChangesAreRecorded) {
  TestPanel* panel = Open();
  // Mouse messages pack the position into lParam, y in the high word and x in the low one:
  // 0x00200010 is x 16, y 32.
  editor.HandleMouseMessage(panel->page, WM_LBUTTONDOWN, 1, 0x00200010);
  editor.MaterialChanged();
  editor.MaterialChanged();
  ASSERT_EQ(editor.MouseMessages().size(), 1u);
  EXPECT_EQ(editor.MouseMessages()[0].window, panel->page);
  EXPECT_EQ(editor.MouseMessages()[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(editor.MouseMessages()[0].wParam, 1u);
  EXPECT_EQ(editor.MouseMessages()[0].lParam, 0x00200010);
  EXPECT_EQ(editor.MaterialChangedCount(), 2);
}

TEST(MaterialEditor, GoingAwayClosesThePanelAndDestroysItsWindows) {
  // Taken before the editor exists, so the final comparison covers the editor's own window as well
  // as the page.
  const std::size_t windowsBefore = WindowSystem::Instance().WindowCount();
  const std::vector<std::uint8_t> bytes = PageBytes();
  auto* texture = new TestTexture();
  HWND page = nullptr, editorWindow = nullptr;
  events.clear();
  {
    MaterialEditor editor([&](HINSTANCE, std::uint16_t, std::uint16_t) {
      return std::span<const std::uint8_t>(bytes);
    });
    // Both handles are copied out because the editor and the panel are gone after the closing
    // brace.
    editorWindow = editor.Window();
    page = static_cast<TestPanel*>(editor.OpenTexture(texture))->page;
  }
  EXPECT_EQ(events.back(), "DeletePanel, page alive: yes");
  EXPECT_FALSE(WindowSystem::Instance().Exists(page));
  EXPECT_FALSE(WindowSystem::Instance().Exists(editorWindow));
  EXPECT_EQ(WindowSystem::Instance().WindowCount(), windowsBefore);
  EXPECT_TRUE(texture->Dependents().empty()) << "the editor let go of the texture";
  texture->DeleteMe();
}

TEST(UVGenPage, FollowsTheEditorsTimeAndOnlyCoordinateGenerators) {
  // The checks use the difference from this count, so pages alive elsewhere do not disturb them.
  const long before = UVGenPage::LiveCount();
  MaterialEditor editor;
  editor.SetCurrentTime(320);
  auto* generator = new StdUVGen();
  auto* another = new StdUVGen();
  // Called on the generator and not through OpenTexture, so the editor supplies only the window,
  // the page and the time. The test therefore has to call DeletePanel itself.
  EditorPanel* panel = generator->CreatePanel(editor.Window(), &editor);
  ASSERT_TRUE(panel);
  auto* uvPanel = static_cast<UVGenPage*>(panel);
  EXPECT_EQ(UVGenPage::LiveCount(), before + 1);
  EXPECT_EQ(panel->GetClassIdentity(), STD_UVGEN_CLASS_ID);
  EXPECT_EQ(panel->GetTexture(), generator);
  // The page took over the editor's time when it was created, before any SetCurrentTime call on
  // the panel.
  EXPECT_EQ(uvPanel->CurrentTime(), 320);
  ASSERT_EQ(editor.RollupPages().size(), 1u);
  EXPECT_EQ(editor.RollupPages()[0].title, "Coordinates");
  EXPECT_EQ(editor.RollupPages()[0].window, uvPanel->Page());
  EXPECT_TRUE(WindowSystem::Instance().Exists(uvPanel->Page()));

  panel->SetCurrentTime(640);
  EXPECT_EQ(uvPanel->CurrentTime(), 640);
  panel->AttachTexture(another);
  EXPECT_EQ(panel->GetTexture(), another);
  TestTexture notAGenerator;
  // An object of another class is ignored, and the page stays with the generator it had.
  panel->AttachTexture(&notAGenerator);
  EXPECT_EQ(panel->GetTexture(), another);
  panel->ActivatePanel(0);
  EXPECT_FALSE(uvPanel->Active());

  panel->DeletePanel();
  EXPECT_EQ(UVGenPage::LiveCount(), before);
  generator->DeleteMe();
  another->DeleteMe();
}

// The page shows the generator's block at the editor's time, the angle in degrees, and stores
// what is typed at that time, as one change that undo takes back.
TEST(UVGenPage, ShowsTheMappingAtTheEditorsTimeAndStoresEdits) {
  MaterialEditor editor;
  editor.SetCurrentTime(0);
  auto* generator = new StdUVGen();
  // The angle is kept in radians: 0.5235988 is a sixth of pi, which the page shows as 30 degrees.
  generator->SetSettings({0.25f, -0.5f, 2.0f, 3.0f, 0.5235988f});
  generator->paramBlock->SetKey(StdUVGen::PARAM_U_TILING, 0, 2.0f);
  // With 2 at time 0 and 4 at time 4800, the tiling halfway at 2400 comes to 3, the value expected
  // below.
  generator->paramBlock->SetKey(StdUVGen::PARAM_U_TILING, 4800, 4.0f);
  EditorPanel* panel = generator->CreatePanel(editor.Window(), &editor);
  auto* uvPanel = static_cast<UVGenPage*>(panel);
  const auto expectShown = [&](std::vector<float> expected) {
    for (int i = 0; i < UVGenPage::PARAM_COUNT; ++i) {
      ISpinnerControl* s = uvPanel->Spinner(i);
      ASSERT_NE(s, nullptr) << i;
      // The tolerance allows for rounding when the angle is turned from radians into degrees.
      EXPECT_NEAR(s->GetFloatValue(), expected[i], 1e-4f) << i;
    }
  };
  expectShown({0.25f, -0.5f, 2.0f, 3.0f, 30.0f});
  panel->SetCurrentTime(2400);
  expectShown({0.25f, -0.5f, 3.0f, 3.0f, 30.0f});
  WindowSystem::Instance().PumpMessages();  // the page's first paint

  // The interface pointer is cast to the concrete control to reach EnterText, which stands in for
  // a user's typing.
  auto* angle = dynamic_cast<SpinnerControl*>(uvPanel->Spinner(StdUVGen::PARAM_ANGLE));
  ASSERT_NE(angle, nullptr);
  ASSERT_TRUE(angle->EnterText("90"));
  // Typed in degrees and stored in radians: 90 becomes half of pi.
  EXPECT_FLOAT_EQ(generator->SettingsAt(2400).angle, 1.5707964f);
  auto* tiling = dynamic_cast<SpinnerControl*>(uvPanel->Spinner(StdUVGen::PARAM_U_TILING));
  ASSERT_NE(tiling, nullptr);
  ASSERT_TRUE(tiling->EnterText("5"));
  EXPECT_EQ(generator->SettingsAt(2400).uTiling, 5.0f) << "a key set at the editor's time";
  EXPECT_EQ(generator->SettingsAt(0).uTiling, 2.0f);
  // Each edit has closed its own hold, so the undo below has a finished entry to take back.
  EXPECT_EQ(UndoStack::Instance().OpenHolds(), 0);
  ASSERT_TRUE(editor.Undo());
  // Undo brings back the 3 interpolated between the two old keys.
  EXPECT_EQ(generator->SettingsAt(2400).uTiling, 3.0f);
  EXPECT_FLOAT_EQ(generator->SettingsAt(2400).angle, 1.5707964f) << "one edit undone";
  WindowSystem::Instance().PumpMessages();
  EXPECT_EQ(tiling->GetFloatValue(), 3.0f) << "the page shows what undo restored";

  panel->DeletePanel();
  // The angle edit is still on the stack, so the stack is emptied before the generator it belongs
  // to is deleted.
  UndoStack::Instance().Clear();
  generator->DeleteMe();
}

namespace {
// A map put into a slot is one "Assign Map" entry: Undo puts back the map that was there, Redo
// the one assigned, each the very object, which the entry kept alive meanwhile; letting go of
// the entries deletes a map that nothing else holds, and only that one.
TEST_F(EditorTest, AssigningAMapIsOneEntryThatKeepsBothMapsForUndoAndRedo) {
  UndoStack& undo = UndoStack::Instance();
  // Entries from an earlier test would spoil the name list and could keep other objects alive.
  undo.Clear();
  ASSERT_NE(Open(), nullptr);
  auto* first = new TestTexture(OTHER_CLASS);
  auto* second = new TestTexture(OTHER_CLASS);
  ASSERT_TRUE(editor.AssignSubMap(0, first));
  ASSERT_TRUE(editor.AssignSubMap(0, second));
  EXPECT_EQ(undo.EntryNames(), (std::vector<std::string>{"Assign Map", "Assign Map"}));
  EXPECT_EQ(texture->maps[0], second);
  events.clear();

  ASSERT_EQ(editor.Undo(), "Assign Map");
  // Checked by address: the entry has to bring back the same object and not an equal one.
  EXPECT_EQ(texture->maps[0], first);  // alive: the entry held it when second replaced it
  ASSERT_EQ(editor.Undo(), "Assign Map");
  EXPECT_EQ(texture->maps[0], nullptr);
  ASSERT_EQ(editor.Redo(), "Assign Map");
  EXPECT_EQ(texture->maps[0], first);
  ASSERT_EQ(editor.Redo(), "Assign Map");
  EXPECT_EQ(texture->maps[0], second);
  // Through two undos and two redos each map stayed held by an entry, also while the texture's
  // slot pointed elsewhere.
  EXPECT_EQ(std::count(events.begin(), events.end(), "texture deleted"), 0);

  // first is held by the entries alone; second by the texture as well.
  undo.Clear();
  EXPECT_EQ(events.back(), "texture deleted");
  EXPECT_EQ(std::count(events.begin(), events.end(), "texture deleted"), 1);
  EXPECT_EQ(texture->maps[0], second);
  EXPECT_FALSE(editor.AssignSubMap(2, first)) << "no such slot";
  EXPECT_EQ(undo.EntryNames(), std::vector<std::string>{});
}
}  // namespace
