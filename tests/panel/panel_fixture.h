#pragma once
// A texture shown in the stand-in material editor, with its panel and page, and the checks
// that nothing of them outlives the test: controls, holds, windows, objects.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/hold.h"
#include "panel/lumatide_dlg.h"
#include "plugin/lumatide_class_desc.h"
#include "resources/resource_ids.h"
#include "standin/base/assert_report.h"
#include "standin/windowing/color_swatch_control.h"
#include "standin/images/display_texture.h"
#include "standin/editor/material_editor.h"
#include "standin/editor/panel_gesture.h"
#include "standin/windowing/module_resources.h"
#include "standin/objects/param_block.h"
#include "standin/windowing/spinner_control.h"
#include "standin/objects/undo_stack.h"
#include "standin/maps/uvgen_page.h"
#include "standin/windowing/window_system.h"
#include "support/panel_leftovers.h"
#include "support/plugin_code.h"
#include "texture/lumatide.h"

using namespace standin;

namespace panel_test {

constexpr int SPINNER_IDS[4] = {IDC_UX_PHASE_SPIN, IDC_UX_ITER_SPIN, IDC_VY_PHASE_SPIN,
                                IDC_VY_ITER_SPIN};
constexpr int SWATCH_IDS[2] = {IDC_HIGH_SWATCH, IDC_LOW_SWATCH};
constexpr const char* UNDEFINED = "[ Undefined ]";

// Refers to a texture as a material using it would, and notes each change message with what
// the editor and the viewport had seen of the edit by then.
class Listener : public ReferenceMaker {
 public:
  struct Heard {
    int materialChanges;  // the editor's count when the message came
    bool handleHeld;      // whether the texture still held its display handle
    int openHolds;        // undo holds open then
  };
  Listener(Lumatide* texture, const MaterialEditor& editor) : editor(editor) {
    ReplaceReference(0, texture, 0);
  }
  int NumRefs() override { return 1; }
  ReferenceTarget* GetReference(int) override { return texture; }
  void SetReference(int, ReferenceTarget* t) override { texture = dynamic_cast<Lumatide*>(t); }
  RefResult OnReferenceMessage(Interval, ReferenceTarget*, PartID&, RefMessage message) override {
    if (message == REFMSG_CHANGE) {
      changes.push_back({editor.MaterialChangedCount(), texture && texture->displayHandle,
                         UndoStack::Instance().OpenHolds()});
    }
    return REF_SUCCEED;
  }

  Lumatide* texture = nullptr;
  std::vector<Heard> changes;

 private:
  const MaterialEditor& editor;
};

class MockEditorPanel : public EditorPanel {
 public:
  MOCK_METHOD(Class_ID, GetClassIdentity, (), (override));
  MOCK_METHOD(void, AttachTexture, (ReferenceTarget*), (override));
  MOCK_METHOD(ReferenceTarget*, GetTexture, (), (override));
  MOCK_METHOD(void, SetCurrentTime, (TimeTick), (override));
  MOCK_METHOD(void, Reload, (), (override));
  MOCK_METHOD(void, DeletePanel, (), (override));
  MOCK_METHOD(void, ActivatePanel, (int), (override));
};

class PanelTest : public ::testing::Test {
 protected:
  using Params = std::array<ParamBlock::Param, PARAM_COUNT>;

  PanelTest() { AttachPluginCode(); }

  void SetUp() override {
    ClearAssertReports();
    UndoStack::Instance().Clear();
  }

  void TearDown() override {
    EXPECT_EQ(UndoStack::Instance().OpenHolds(), 0) << "an undo hold was left open";
    while (UndoStack::Instance().OpenHolds() > 0) theHold.Cancel();
    UndoStack::Instance().Clear();  // its records point into the texture's block
    listener.reset();
    editor.reset();  // closes the panel and removes its page
    for (Lumatide* t : textures) t->DeleteMe();
    WindowSystem& ws = WindowSystem::Instance();
    ws.PumpMessages();
    EXPECT_EQ(ws.QueuedMessages(), 0u);
    EXPECT_EQ(PanelLiveCounts().ChangedSince(before), "") << "left behind";
    EXPECT_TRUE(AssertReports().empty()) << "unexpected assertion reports";
  }

  // A further texture, deleted with the fixture.
  Lumatide* NewTexture() {
    textures.push_back(new Lumatide());
    return textures.back();
  }

  // Shows the texture in the editor, as the host does when the user picks it.
  LumatideDlg& Open() {
    editor->OpenTexture(texture);
    dlg = static_cast<LumatideDlg*>(editor->Panel());
    page = dlg->panelWindow;
    return *dlg;
  }

  Listener& Listen() {
    listener.emplace(texture, *editor);
    return *listener;
  }

  static int Pump() { return WindowSystem::Instance().PumpMessages(); }
  Window PageWindow() const { return *WindowSystem::Instance().Find(page); }
  // A gesture on control id of the page, through the editor's one entry point; true when the
  // control took it.
  bool Make(int id, const PanelGesture& gesture) const {
    return MakeGesture(page, id, gesture) == GestureResult::MADE;
  }
  SpinnerControl& Spinner(int id) const { return *SpinnerControl::Find(GetDlgItem(page, id)); }
  ColorSwatchControl& Swatch(int id) const {
    return *ColorSwatchControl::Find(GetDlgItem(page, id));
  }
  std::string Text(int id) const {
    char text[256] = {};
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
  }
  std::array<float, 4> SpinnerValues() const {
    std::array<float, 4> v{};
    for (int i = 0; i < 4; ++i) v[i] = Spinner(SPINNER_IDS[i]).GetFloatValue();
    return v;
  }
  std::array<DWORD, 2> SwatchColors() const {
    return {Swatch(SWATCH_IDS[0]).GetColor(), Swatch(SWATCH_IDS[1]).GetColor()};
  }
  // The controls as the texture's block would have them show at the panel's time.
  std::array<float, 4> BlockSpinnerValues() const {
    std::array<float, 4> v{};
    const int params[4] = {PARAM_UX_PHASE, PARAM_UX_ITER, PARAM_VY_PHASE, PARAM_VY_ITER};
    for (int i = 0; i < 4; ++i) {
      Interval valid = FOREVER;
      texture->paramBlock->GetValue(params[i], dlg->currentTime, v[i], valid);
    }
    return v;
  }
  std::array<DWORD, 2> BlockSwatchColors() const {
    std::array<DWORD, 2> packed{};
    for (int i = 0; i < 2; ++i) {
      Interval valid = FOREVER;
      Color c;
      texture->paramBlock->GetValue(i == 0 ? PARAM_HIGH : PARAM_LOW, dlg->currentTime, c, valid);
      c.ClampMinMax();
      packed[i] = LumatideDlg::PackRGB(c);
    }
    return packed;
  }
  // Every parameter of the block, keys included.
  Params BlockParams() const {
    Params p;
    auto& block = dynamic_cast<ParamBlock&>(*texture->paramBlock);
    for (int i = 0; i < PARAM_COUNT; ++i) p[i] = block.ParamAt(i);
    return p;
  }

  const PanelLiveCounts before;

  std::vector<Lumatide*> textures{new Lumatide()};
  Lumatide* const texture = textures.front();
  std::optional<MaterialEditor> editor{std::in_place};
  std::optional<Listener> listener;
  LumatideDlg* dlg = nullptr;
  HWND page = nullptr;
};

}  // namespace panel_test
