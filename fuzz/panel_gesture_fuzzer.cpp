// libFuzzer target: random sequences of user gestures on the texture's panel in the stand-in
// material editor (spinner drags, typed values, swatch picks, Swap, the map buttons, undo and
// redo, time changes, animate mode), with the invariants checked after every gesture:
//   - no undo hold is left open once a gesture ends;
//   - every value is within its control's limits, and after a paint the controls, the
//     texture's block at the panel's time and the texture's refreshed cache agree;
//   - a cancelled gesture leaves the block as its last complete change left it;
//   - undo restores the state its entry recorded and redo the state after it, for every entry
//     made since the last change that is not undoable (Swap, a color dropped without a press)
//     and since the last undo or redo of an entry made before such a change;
//     undo and redo give the entries' names in order, and nothing when there is none;
// and at the end of each input, once its maps and undo history are dropped, no control, panel,
// window, display handle or host object more than the open panel's is left, and no assertion
// was reported. The editor and the texture are made once per process, and every input starts
// from the same state (see Session), so that an input does the same alone or after others.
// A broken rule aborts, which libFuzzer reports with the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host/hold.h"
#include "host/paramblock.h"
#include "panel/lumatide_dlg.h"
#include "resources/resource_ids.h"
#include "standin/base/assert_report.h"
#include "standin/maps/checker_map.h"
#include "standin/windowing/color_swatch_control.h"
#include "standin/editor/material_editor.h"
#include "standin/editor/panel_gesture.h"
#include "standin/windowing/module_resources.h"
#include "standin/objects/param_block.h"
#include "standin/maps/solid_map.h"
#include "standin/windowing/spinner_control.h"
#include "standin/objects/undo_stack.h"
#include "standin/windowing/window_system.h"
#include "tests/support/panel_leftovers.h"
#include "texture/lumatide.h"

using namespace standin;

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, void* reserved);

namespace {
constexpr int SPINNER_IDS[4] = {IDC_UX_PHASE_SPIN, IDC_UX_ITER_SPIN, IDC_VY_PHASE_SPIN,
                                IDC_VY_ITER_SPIN};
constexpr int SPINNER_PARAMS[4] = {PARAM_UX_PHASE, PARAM_UX_ITER, PARAM_VY_PHASE, PARAM_VY_ITER};
constexpr int SWATCH_IDS[2] = {IDC_HIGH_SWATCH, IDC_LOW_SWATCH};
constexpr int MAX_GESTURES = 64;

using Params = std::array<ParamBlock::Param, PARAM_COUNT>;

[[noreturn]] void Broken(const char* rule) {
  std::fprintf(stderr, "panel gesture fuzzer: %s\n", rule);
  std::abort();
}

void Require(bool holds, const char* rule) {
  if (!holds) Broken(rule);
}

// One entry of the undo stack as the fuzzer saw it made: the block before and after, when
// nothing that undo cannot restore has happened since.
struct Entry {
  std::string name;
  std::optional<Params> before, after;
};

// The editor, the texture and its panel, made once for every input: each input starts from
// the state Begin makes (a fresh texture's values, no maps, no undo history, time 0, Animate
// off) and must leave nothing more alive than the panel had when it opened.
class Session {
 public:
  Session() {
    static const int inThisProgram = 0;
    DllMain(ModuleOfAddress(&inThisProgram), DLL_PROCESS_ATTACH, nullptr);
    ClearAssertReports();
    UndoStack::Instance().Clear();
    SetAnimateMode(false);
    editor.emplace();
    editor->SetMapChooser([this](MtlBase&, int slot) { return Choose(slot); });
    editor->OpenTexture(texture);
    dlg = static_cast<LumatideDlg*>(editor->Panel());
    Require(dlg && dlg->panelWindow, "the panel opens");
    Paint();
    opened = PanelLiveCounts();
  }

  void Run(FuzzedDataProvider& given) {
    input = &given;
    Begin();
    for (int i = 0; i < MAX_GESTURES && input->remaining_bytes() > 0; ++i) {
      Gesture();
      Require(UndoStack::Instance().OpenHolds() == 0, "no undo hold is left open");
      Paint();
      CheckShown();
    }
    End();
  }

 private:
  // The state every input starts from, as the session was made or End left it.
  void Begin() {
    Require(dlg && dlg->texture == texture, "the panel shows the texture");
    choice = 0;
    lastKnown = Block();
  }

  // Brings the texture and the editor back to the state every input starts from (a fresh
  // texture's values, no maps, no undo history, time 0, Animate off) and checks that nothing
  // else is left: no message queued, no more controls, windows, panels or host objects than
  // the open panel had, no assertion reported.
  void End() {
    // Dropped here, not when the next input begins: what an input allocates it frees, so
    // libFuzzer does not run it twice to look for a leak.
    done.clear();
    undone.clear();
    lastKnown = Params();
    UndoStack::Instance().Clear();  // its records point into the texture's block
    SetAnimateMode(false);
    editor->SetCurrentTime(0);
    texture->ResetToDefaults();
    UndoStack::Instance().Clear();
    WindowSystem& ws = WindowSystem::Instance();
    ws.PumpMessages();
    Require(ws.QueuedMessages() == 0, "no message is left queued");
    const std::string left = PanelLiveCounts().ChangedSince(opened);
    if (!left.empty()) {
      std::fprintf(stderr, "panel gesture fuzzer: left behind: %s\n", left.c_str());
      Broken("nothing but the open panel and its texture is left");
    }
    Require(AssertReports().empty(), "no assertion is reported");
    ClearAssertReports();
  }

  HWND Page() const { return dlg->panelWindow; }
  // The page's controls, found again only when the page is made anew.
  void FindControls() {
    if (controlsOf == Page()) return;
    controlsOf = Page();
    for (int i = 0; i < 4; ++i) {
      spinners[i] = SpinnerControl::Find(GetDlgItem(Page(), SPINNER_IDS[i]));
      Require(spinners[i], "the page has its spinners");
    }
    for (int i = 0; i < 2; ++i) {
      swatches[i] = ColorSwatchControl::Find(GetDlgItem(Page(), SWATCH_IDS[i]));
      Require(swatches[i], "the page has its swatches");
    }
  }
  SpinnerControl& Spinner(int i) {
    FindControls();
    return *spinners[i];
  }
  ColorSwatchControl& Swatch(int i) {
    FindControls();
    return *swatches[i];
  }
  const ParamBlock& TheBlock() const { return dynamic_cast<ParamBlock&>(*texture->paramBlock); }
  Params Block() const {
    Params p;
    const ParamBlock& block = TheBlock();
    for (int i = 0; i < PARAM_COUNT; ++i) p[i] = block.ParamAt(i);
    return p;
  }
  // Compared where it lies: a copy of the block for every step is most of a step's work.
  bool BlockIs(const Params& p) const {
    const ParamBlock& block = TheBlock();
    for (int i = 0; i < PARAM_COUNT; ++i) {
      if (!(block.ParamAt(i) == p[i])) return false;
    }
    return true;
  }
  std::size_t Entries() const { return UndoStack::Instance().EntryCount(); }

  // Gestures go through the editor's one entry point, as the user's do.
  void Spin(int i, const PanelGesture& g) { MakeGesture(Page(), SPINNER_IDS[i], g); }
  void Pick(int i, const PanelGesture& g) { MakeGesture(Page(), SWATCH_IDS[i], g); }
  void Click(int button) { MakeGesture(Page(), button, PanelGesture::Click()); }

  void Paint() {
    WindowSystem::Instance().PumpMessages();
  }

  // Sends the panel one step of a gesture and notes what it did to the undo stack: a new
  // entry is recorded with the block before and after it. Once no hold is open, a block that
  // differs from the last state undo knows without a new entry is a change undo cannot
  // restore: only Swap and a color dropped without a press may make one, and it ends what
  // the fuzzer can expect of the entries made before it.
  template <typename Step>
  void Do(Step step, bool undoable = true) {
    const std::size_t entries = Entries();
    step();
    const std::size_t now = Entries();
    if (now > entries) {
      Require(now == entries + 1, "one step makes at most one undo entry");
      Require(UndoStack::Instance().RedoNames().empty(), "a new entry drops what was undone");
      undone.clear();
      done.push_back({UndoStack::Instance().EntryNames().back(), lastKnown, Block()});
      lastKnown = Block();
    } else if (UndoStack::Instance().OpenHolds() == 0 && !BlockIs(lastKnown)) {
      Require(!undoable, "every change but Swap and a dropped color is undoable");
      Forget();
      lastKnown = Block();
    }
  }

  // After a change undo cannot restore, undo and redo of the entries made before it give
  // states that no entry recorded.
  void Forget() {
    for (Entry& e : done) e.before = e.after = std::nullopt;
    for (Entry& e : undone) e.before = e.after = std::nullopt;
  }

  // The block as the gesture's last complete change (or its start) left it: where a cancel
  // must bring it back.
  void ExpectCancelled(const Params& expected) {
    Require(BlockIs(expected),
            "a cancelled gesture leaves the block as its last complete "
            "change left it");
  }

  DWORD AnyColor() { return input->ConsumeIntegral<DWORD>() & 0x00FFFFFF; }

  std::string AnyText() {
    static const char* const texts[] = {"0.25", "-5",   "1e9",    "nan",      "inf", "",
                                        "  3",  "0x10", "7.5e-3", "100.0001", "1,5", "--2"};
    if (input->ConsumeBool()) return texts[input->ConsumeIntegralInRange<int>(0, 11)];
    return input->ConsumeRandomLengthString(12);
  }

  void Gesture() {
    switch (input->ConsumeIntegralInRange<int>(0, 11)) {
      case 0: {  // a spinner drag
        const int i = input->ConsumeIntegralInRange<int>(0, 3);
        const bool keep = input->ConsumeBool();
        Do([&] { Spin(i, PanelGesture::Press()); });
        const Params start = Block();
        for (int n = input->ConsumeIntegralInRange<int>(0, 6); n > 0; --n) {
          const int steps = input->ConsumeIntegralInRange<int>(-40, 40);
          Do([&] { Spin(i, PanelGesture::Drag(steps)); });
        }
        Do([&] { Spin(i, PanelGesture::Release(keep)); });
        if (!keep) ExpectCancelled(start);
        break;
      }
      case 1: {  // a typed value
        const int i = input->ConsumeIntegralInRange<int>(0, 3);
        const std::string text = AnyText();
        Do([&] { Spin(i, PanelGesture::Text(text)); });
        break;
      }
      case 2: {  // a press on a swatch, picks, a release
        const int i = input->ConsumeIntegralInRange<int>(0, 1);
        const bool keep = input->ConsumeBool();
        Do([&] { Pick(i, PanelGesture::Press()); });
        Params lastComplete = Block();
        for (int n = input->ConsumeIntegralInRange<int>(0, 4); n > 0; --n) {
          const bool complete = input->ConsumeBool();
          const DWORD color = AnyColor();
          Do([&] { Pick(i, PanelGesture::Pick(color, complete)); });
          if (complete) lastComplete = Block();
        }
        Do([&] { Pick(i, PanelGesture::Release(keep)); });
        if (!keep) ExpectCancelled(lastComplete);
        break;
      }
      case 3: {  // a color dropped on a swatch, complete or not
        const int i = input->ConsumeIntegralInRange<int>(0, 1);
        const bool complete = input->ConsumeBool();
        const DWORD color = AnyColor();
        Do([&] { Pick(i, PanelGesture::Pick(color, complete)); }, complete);
        break;
      }
      case 4:
        Do([&] { Click(IDC_SWAP); }, false);
        break;
      case 5: {  // a map button, and what the user picks for it
        const int button = input->ConsumeIntegralInRange<int>(0, 1) ? IDC_LOW_MAP : IDC_HIGH_MAP;
        choice = input->ConsumeIntegralInRange<int>(0, 5);
        Do([&] {
          Click(button);
          WindowSystem::Instance().PumpMessages();
        });
        break;
      }
      case 6:
        Undo();
        break;
      case 7:
        Redo();
        break;
      case 8: {
        const TimeTick t = input->ConsumeIntegralInRange<int>(-30, 300) * 160;
        Do([&] { editor->SetCurrentTime(t); });
        break;
      }
      case 9:
        SetAnimateMode(!AnimateMode());
        break;
      case 10:  // the editor shows another texture's panel, then this one's again
        Do([&] {
          editor->OpenTexture(other);
          editor->OpenTexture(texture);
          dlg = static_cast<LumatideDlg*>(editor->Panel());
        });
        Require(dlg && dlg->texture == texture, "the panel comes back to the texture");
        break;
      default:
        Paint();
        break;
    }
  }

  void Undo() {
    const Params before = Block();
    const std::optional<std::string> name = UndoStack::Instance().Undo();
    if (done.empty()) {
      Require(!name, "undo with nothing to undo does nothing");
      Require(BlockIs(before), "undo with nothing to undo changes nothing");
      return;
    }
    Entry entry = done.back();
    done.pop_back();
    Require(name && *name == entry.name, "undo undoes the newest entry");
    if (entry.before) {
      Require(BlockIs(*entry.before), "undo restores the state it recorded");
    } else {
      Forget();  // undone across a change undo cannot restore: a state no entry recorded
    }
    undone.push_back(entry);
    lastKnown = Block();
  }

  void Redo() {
    const Params before = Block();
    const std::optional<std::string> name = UndoStack::Instance().Redo();
    if (undone.empty()) {
      Require(!name, "redo with nothing to redo does nothing");
      Require(BlockIs(before), "redo with nothing to redo changes nothing");
      return;
    }
    Entry entry = undone.back();
    undone.pop_back();
    Require(name && *name == entry.name, "redo redoes the entry undone last");
    if (entry.after) {
      Require(BlockIs(*entry.after), "redo restores the state after its entry");
    } else {
      Forget();
    }
    done.push_back(entry);
    lastKnown = Block();
  }

  TextureMap* Choose(int slot) {
    switch (choice) {
      case 1:
        return new SolidMap;
      case 2:
        return new CheckerMap;
      case 3:
        return new Lumatide;
      case 4:  // the texture itself: a cycle, refused
        return texture;
      case 5:  // the other slot's map, shared
        return texture->GetSubMap(1 - slot);
      default:  // cancelled
        return nullptr;
    }
  }

  void CheckShown() {
    const ParamBlock& block = TheBlock();
    for (int i = 0; i < 4; ++i) {
      const ParamBlock::Param& p = block.ParamAt(SPINNER_PARAMS[i]);
      const float minimum = Spinner(i).Minimum(), maximum = Spinner(i).Maximum();
      auto within = [&](float v) { return v >= minimum && v <= maximum; };
      Require(within(p.constant[0]), "a value is within its limits");
      for (const auto& key : p.keys) Require(within(key.value[0]), "a key is within its limits");
    }
    for (int i : {PARAM_HIGH, PARAM_LOW}) {
      auto within = [](const ParamBlock::Value& v) {
        return v[0] >= 0 && v[0] <= 1 && v[1] >= 0 && v[1] <= 1 && v[2] >= 0 && v[2] <= 1;
      };
      Require(within(block.ParamAt(i).constant), "a color is within its limits");
      for (const auto& key : block.ParamAt(i).keys)
        Require(within(key.value), "a key color is within its limits");
    }
    Interval valid = FOREVER;
    texture->UpdateCache(dlg->currentTime, valid);
    const float cached[4] = {texture->uxPhase, texture->uxIter, texture->vyPhase, texture->vyIter};
    for (int i = 0; i < 4; ++i) {
      float shown = 0;
      Interval scratch = FOREVER;
      texture->paramBlock->GetValue(SPINNER_PARAMS[i], dlg->currentTime, shown, scratch);
      Require(Spinner(i).GetFloatValue() == shown, "a spinner shows the block's value");
      Require(cached[i] == shown, "the texture's cache follows the block");
    }
    for (int i = 0; i < 2; ++i) {
      Color c;
      Interval scratch = FOREVER;
      texture->paramBlock->GetValue(i == 0 ? PARAM_HIGH : PARAM_LOW, dlg->currentTime, c, scratch);
      Require(Swatch(i).GetColor() == LumatideDlg::PackRGB(c), "a swatch shows the block's color");
      Require(texture->inputColor[i] == c, "the texture's cache follows the block's colors");
    }
  }

  FuzzedDataProvider* input = nullptr;
  Lumatide* texture = new Lumatide;
  // The texture the editor turns to and back from; no gesture reaches it, so one serves every
  // input (making a texture was a fifth of a run).
  Lumatide* other = new Lumatide;
  std::optional<MaterialEditor> editor;
  LumatideDlg* dlg = nullptr;
  HWND controlsOf = nullptr;  // the page the controls below are on
  SpinnerControl* spinners[4] = {};
  ColorSwatchControl* swatches[2] = {};
  int choice = 0;
  std::vector<Entry> done, undone;
  Params lastKnown = Block();  // the block when no hold was last open
  PanelLiveCounts opened;      // what the open panel keeps alive
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Session* session = new Session;  // lives as long as the process
  FuzzedDataProvider input(data, size);
  session->Run(input);
  return 0;
}
