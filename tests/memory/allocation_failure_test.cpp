// Running out of memory in the plug-in's main operations: every allocation an operation makes
// fails in turn. Each time the operation fails the way its contract reports failure (or gives
// its result, where the failure costs it nothing it must give), what it worked on stays valid
// and serves the same operation again, and nothing that was made on the way is left.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "panel/lumatide_dlg.h"
#include "plugin/lumatide_class_desc.h"
#include "resources/resource_ids.h"
#include "standin/editor/material_editor.h"
#include "standin/objects/remap_dir.h"
#include "standin/scene/scene_file.h"
#include "standin/windowing/spinner_control.h"
#include "standin/objects/undo_stack.h"
#include "standin/images/viewport_display.h"
#include "standin/windowing/window_system.h"
#include "support/case_name.h"
#include "support/counting_allocator.h"
#include "support/plugin_code.h"
#include "support/scene_support.h"

using namespace standin;

namespace {

using scene_test::Render;

int Pump() { return WindowSystem::Instance().PumpMessages(); }

// The host's own calls (the scene file, the editor, the controls) may throw std::bad_alloc;
// the plug-in's never do. Either way the operation gave no result.
template <typename Call>
bool HostCall(Call call) {
  try {
    return call();
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// What the operations work on, all made before any allocation fails, and what it gave then.
struct World {
  World() {
    std::string error;
    EXPECT_TRUE(SceneFile::Write(texture, scene, error)) << error;
    const DWORD_PTR value = texture->GetDisplayHandle(0, viewport);
    preview = viewport.Image(value).value_or(DisplayImage{}).pixels;
    EXPECT_EQ(preview.size(), std::size_t{PREVIEW_SIDE} * PREVIEW_SIDE)
        << "the viewport shows no picture of the texture";
    texture->ActivateDisplayTexture(0);
  }
  ~World() {
    editor.reset();  // closes the panel and its pages
    if (made) made->DeleteMe();
    texture->DeleteMe();
    Pump();
    UndoStack::Instance().Clear();
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  LumatideDlg* Panel() const { return static_cast<LumatideDlg*>(editor->Panel()); }
  // The panel's spinner, or none.
  SpinnerControl* Spinner(int id) const {
    return SpinnerControl::Find(GetDlgItem(Panel()->panelWindow, id));
  }
  float BlockValue(int param) const {
    float value = 0.0f;
    Interval valid = FOREVER;
    texture->paramBlock->GetValue(param, 0, value, valid);
    return value;
  }

  scene_test::Registry registry;
  Lumatide* const texture = scene_test::MakeScene();
  const std::vector<ColorA> rendered = Render(texture, 0);
  std::vector<std::uint8_t> scene;  // the texture's scene file
  static constexpr int PREVIEW_SIDE = 4;
  ViewportDisplay viewport{PREVIEW_SIDE};
  std::vector<BMM_Color_64> preview;  // what the viewport showed of the texture
  std::optional<MaterialEditor> editor{std::in_place};
  ReferenceTarget* made = nullptr;  // what the operation made
  int edits = 0;
  bool allocationFailed = false;  // during the run being checked
};

// Shows the panel's controls and its sub-map buttons as the texture has them.
void ExpectControlsShowTheTexture(const World& w) {
  Interval valid = FOREVER;
  w.texture->UpdateCache(0, valid);
  const int spinners[4] = {IDC_UX_PHASE_SPIN, IDC_UX_ITER_SPIN, IDC_VY_PHASE_SPIN,
                           IDC_VY_ITER_SPIN};
  const float values[4] = {w.texture->uxPhase, w.texture->uxIter, w.texture->vyPhase,
                           w.texture->vyIter};
  for (int i = 0; i < 4; ++i) {
    SpinnerControl* spinner = w.Spinner(spinners[i]);
    ASSERT_NE(spinner, nullptr) << "a panel given has all its controls";
    EXPECT_EQ(spinner->GetFloatValue(), values[i]);
  }
  char caption[64] = {};
  GetDlgItemTextA(w.Panel()->panelWindow, IDC_HIGH_MAP, caption, sizeof caption);
  EXPECT_EQ(w.texture->inputMap[0]->GetFullName(), caption);
}

struct Operation {
  const char* name;
  // Runs before the failure is armed.
  void (*prepare)(World&);
  // The operation, as the host runs it; true when it gave its result.
  bool (*run)(World&);
  // The world after a run, whichever way it went; lets go of what the run made.
  void (*check)(World&, bool gave);
  // Whether the operation is meant to change the texture.
  bool changesTexture;
};

void PrintTo(const Operation& op, std::ostream* os) { *os << op.name; }

void Nothing(World&) {}

// Lets go of what the run made, which must render as expected.
void ExpectMade(World& w, bool gave, const std::vector<ColorA>& expected) {
  EXPECT_EQ(w.made != nullptr, gave);
  if (!w.made) return;
  auto* map = dynamic_cast<TextureMap*>(w.made);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(Render(map, 0), expected);
  w.made->DeleteMe();
  w.made = nullptr;
}

const Operation OPERATIONS[] = {
    {"Create", Nothing,
     [](World& w) {
       w.made = lumatideDesc.CreateInstance(0);
       return w.made != nullptr;
     },
     [](World& w, bool gave) {
       Lumatide fresh;
       ExpectMade(w, gave, Render(&fresh, 0));
       fresh.DeleteAllReferences();
     },
     false},
    {"Clone", Nothing,
     [](World& w) {
       w.made = CloneObject(w.texture);
       return w.made != nullptr;
     },
     [](World& w, bool gave) { ExpectMade(w, gave, w.rendered); }, false},
    {"Load", Nothing,
     [](World& w) {
       std::string error;
       w.made = SceneFile::Read(w.registry, w.scene, "scene", error);
       return w.made != nullptr;
     },
     [](World& w, bool gave) { ExpectMade(w, gave, w.rendered); }, false},
    {"Save", Nothing,
     [](World& w) {
       std::vector<std::uint8_t> bytes;
       std::string error;
       return SceneFile::Write(w.texture, bytes, error) && bytes == w.scene;
     },
     [](World&, bool) {}, false},
    {"PreviewBitmap", Nothing,
     [](World& w) { return w.texture->GetDisplayHandle(0, w.viewport) != 0; },
     [](World& w, bool gave) {
       EXPECT_EQ(w.texture->displayHandle != nullptr, gave) << "a handle held is the one given";
       if (!gave) return;
       const std::optional<DisplayImage> image = w.viewport.Image(w.texture->displayHandle->Value());
       ASSERT_TRUE(image.has_value());
       // When only the bitmap could not be made, the viewport has a handle of no bitmap; on a
       // run where nothing failed it has the picture.
       if (!image->pixels.empty() || !w.allocationFailed) {
         EXPECT_EQ(image->pixels, w.preview);
       }
       w.texture->ActivateDisplayTexture(0);
     },
     false},
    {"PanelCreation", Nothing,
     [](World& w) { return w.editor->OpenTexture(w.texture) != nullptr; },
     [](World& w, bool gave) {
       if (!gave) {
         EXPECT_EQ(w.texture->panel, nullptr);
         EXPECT_TRUE(w.editor->RollupPages().empty()) << "a page of a panel not made";
         return;
       }
       ASSERT_NE(w.Panel(), nullptr);
       EXPECT_EQ(w.texture->panel, w.Panel());
       Pump();  // controls that could not be loaded are reloaded by the next paint
       ExpectControlsShowTheTexture(w);
       w.editor->CloseTexture();
     },
     false},
    {"PanelEdit",
     [](World& w) {
       w.editor->OpenTexture(w.texture);
       Pump();
       w.texture->GetDisplayHandle(0, w.viewport);
     },
     [](World& w) {
       char text[16];
       const float value = 0.5f + 0.125f * static_cast<float>(++w.edits);
       std::snprintf(text, sizeof text, "%.3f", value);
       w.Spinner(IDC_VY_ITER_SPIN)->EnterText(text);
       return w.BlockValue(PARAM_VY_ITER) == value;
     },
     [](World& w, bool) {
       Pump();
       EXPECT_EQ(UndoStack::Instance().OpenHolds(), 0) << "the edit left its undo hold open";
       // The texture's cache and the controls agree with the block, whatever it now holds.
       Interval valid = FOREVER;
       w.texture->UpdateCache(0, valid);
       EXPECT_EQ(w.texture->vyIter, w.BlockValue(PARAM_VY_ITER));
       ExpectControlsShowTheTexture(w);
       EXPECT_EQ(w.texture->displayHandle, nullptr) << "the viewport shows the texture as it was";
       w.texture->GetDisplayHandle(0, w.viewport);
     },
     true},
    {"PanelSwap",
     [](World& w) {
       w.editor->OpenTexture(w.texture);
       Pump();
     },
     [](World& w) {
       const Color high = w.texture->inputColor[0];
       const TextureMap* highMap = w.texture->inputMap[0];
       SendMessageA(w.Panel()->panelWindow, WM_COMMAND, IDC_SWAP, 0);
       return w.texture->inputColor[1] == high && w.texture->inputMap[1] == highMap;
     },
     [](World& w, bool) {
       Pump();
       // The cached colors and the sub-maps agree with the block, whatever it now holds.
       Interval valid = FOREVER;
       w.texture->UpdateCache(0, valid);
       Color high;
       w.texture->paramBlock->GetValue(PARAM_HIGH, 0, high, valid);
       high.ClampMinMax();
       EXPECT_EQ(w.texture->inputColor[0], high);
       ExpectControlsShowTheTexture(w);
     },
     true},
};

class RunningOutOfMemory : public ::testing::TestWithParam<Operation> {
 protected:
  RunningOutOfMemory() { AttachPluginCode(); }
};

TEST_P(RunningOutOfMemory, FailsCleanlyAtEveryAllocation) {
  const Operation& op = GetParam();
  // Runs that nothing fails: the first makes what the process makes only once, such as room
  // in the host's tables, the second counts the operation's allocations.
  long allocations = 0;
  for (int warm = 0; warm < 2; ++warm) {
    World w;
    op.prepare(w);
    const long before = CountingAllocator::Allocations();
    ASSERT_TRUE(op.run(w));
    allocations = CountingAllocator::Allocations() - before;
    op.check(w, true);
  }
  ASSERT_GT(allocations, 0);

  for (long n = 1; n <= allocations; ++n) {
    const long live = CountingAllocator::LiveBlocks();
    {
      World w;
      op.prepare(w);
      CountingAllocator::FailAllocation(n);
      const bool gave = HostCall([&] { return op.run(w); });
      const bool failed = CountingAllocator::FailureHappened();
      CountingAllocator::FailAllocation(0);
      ASSERT_TRUE(failed) << "allocation " << n << " never came";
      w.allocationFailed = true;
      op.check(w, gave);
      w.allocationFailed = false;
      if (!op.changesTexture) {
        EXPECT_EQ(Render(w.texture, 0), w.rendered) << "allocation " << n;
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(SceneFile::Write(w.texture, bytes, error) && bytes == w.scene)
            << "allocation " << n;
      }
      EXPECT_TRUE(op.run(w)) << "used again after allocation " << n << " failed";
      op.check(w, true);
    }
    EXPECT_EQ(CountingAllocator::LiveBlocks(), live) << "left when allocation " << n << " failed";
    if (HasFailure()) break;  // one allocation's report says it; the rest would repeat it
  }
  std::cout << op.name << ": each of " << allocations << " allocations failed in turn\n";
}

INSTANTIATE_TEST_SUITE_P(Operations, RunningOutOfMemory, ::testing::ValuesIn(OPERATIONS),
                         CaseName());

}  // namespace
