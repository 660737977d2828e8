// The panel of a texture made by lumatide.DLT, loaded as the host loads it: the page comes
// from the library's own resources, and a user's edit goes through to undo.
#include <gtest/gtest.h>

#include <string>

#include "host/hold.h"
#include "host/paramblock.h"
#include "resources/resource_ids.h"
#include "standin/objects/class_registry.h"
#include "standin/windowing/color_swatch_control.h"
#include "standin/editor/material_editor.h"
#include "standin/windowing/module_resources.h"
#include "standin/windowing/spinner_control.h"
#include "standin/objects/undo_stack.h"
#include "standin/windowing/window_system.h"

using namespace standin;

namespace {

TEST(PluginPanel, IsBuiltFromTheLibrarysTemplateAndEditsItsTexture) {
  // The counts are taken before anything is loaded and compared again after the inner scope has
  // destroyed the editor and the registry.
  const long spinners = SpinnerControl::LiveCount();
  const long swatches = ColorSwatchControl::LiveCount();
  const std::size_t windows = WindowSystem::Instance().WindowCount();
  UndoStack::Instance().Clear();
  {
    // Declared before the editor and so destroyed after it: the library holding the panel's code
    // must outlast the editor that shows the panel.
    ClassRegistry registry;
    std::string error;
    const ClassRegistry::Library* lib = registry.OpenLibrary(LUMATIDE_PLUGIN_PATH, error);
    ASSERT_NE(lib, nullptr) << error;
    auto* texture = dynamic_cast<MtlBase*>(lib->classes.at(0)->CreateInstance(0));
    ASSERT_NE(texture, nullptr);

    HINSTANCE asked = nullptr;
    // The lookup notes which module it was asked for, then passes the request on unchanged.
    MaterialEditor editor([&asked](HINSTANCE module, std::uint16_t type, std::uint16_t id) {
      asked = module;
      return FindModuleResource(module, type, id);
    });
    EditorPanel* panel = editor.OpenTexture(texture);
    ASSERT_NE(panel, nullptr) << editor.LastError();
    EXPECT_EQ(asked, lib->instance) << "the template is looked up in the plug-in's module";
    EXPECT_EQ(panel->GetClassIdentity(), Class_ID(0x0AD22FBE, 0x44F54C8D));
    EXPECT_EQ(panel->GetTexture(), texture);
    ASSERT_EQ(editor.RollupPages().size(), 2u);
    // Page 0 belongs to the coordinate generator, so the texture's own page is the second.
    const HWND page = editor.RollupPages()[1].window;
    EXPECT_EQ(WindowSystem::Instance().Find(page)->children.size(), 25u);
    char caption[64] = {};
    GetDlgItemTextA(page, IDC_LOW_MAP, caption, sizeof caption);
    EXPECT_STREQ(caption, "[ Undefined ]");

    SpinnerControl& iterations = *SpinnerControl::Find(GetDlgItem(page, IDC_VY_ITER_SPIN));
    EXPECT_EQ(iterations.GetFloatValue(), 0.1f);
    // Acts as a user typing into the field, so the value takes the whole path: control, panel,
    // parameter block, undo entry.
    ASSERT_TRUE(iterations.EnterText("0.5"));
    auto* block = dynamic_cast<IParamBlock*>(texture->GetReference(1));
    ASSERT_NE(block, nullptr);
    float stored = 0.0f;
    Interval valid = FOREVER;
    // Parameter 5 is the one this spinner edits; reading the block directly shows that 0.5 was
    // stored and not merely displayed.
    block->GetValue(5, 0, stored, valid);
    EXPECT_EQ(stored, 0.5f);
    EXPECT_EQ(editor.MaterialChangedCount(), 1);
    EXPECT_EQ(UndoStack::Instance().Undo(), "Parameter Change");
    block->GetValue(5, 0, stored, valid);
    EXPECT_EQ(stored, 0.1f);
    // Undo restores the block; the control catches up when the pump delivers the paint.
    WindowSystem::Instance().PumpMessages();
    EXPECT_EQ(iterations.GetFloatValue(), 0.1f) << "shown again at the next paint";

    // The order matters: undo entries go first because they may refer to the texture's block, then
    // the panel, and last the texture that the panel points to.
    UndoStack::Instance().Clear();
    editor.CloseTexture();
    texture->DeleteMe();
    EXPECT_EQ(theHold.Holding(), 0);
  }
  EXPECT_EQ(SpinnerControl::LiveCount(), spinners);
  EXPECT_EQ(ColorSwatchControl::LiveCount(), swatches);
  EXPECT_EQ(WindowSystem::Instance().WindowCount(), windows);
}

}  // namespace
