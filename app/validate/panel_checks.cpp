/*
 * Opens texture panels in a material editor, changes their textures from outside, closes them, and
 * fails a class that leaves more or fewer windows than it found. EachPanel wraps each check and
 * counts windows before and after it. Inside, Open makes the panel and tests its identity, and
 * Pump delivers the queued messages between steps, so that the panel reacts to one step before the
 * next. Editors and textures are locals of the check, which means they are gone before the final
 * count.
 */
#include "app/validate/panel_checks.h"

#include <memory>
#include <string>

#include "app/validate/parameter_edits.h"
#include "app/validate/probe_map.h"
#include "app/validate/plugin_call.h"
#include "app/validate/texture_support.h"
#include "standin/editor/material_editor.h"
#include "standin/scene/scene_file.h"
#ifdef _WIN32
#include "host/winapi.h"
#else
#include "standin/windowing/window_system.h"
#endif

namespace lumatide_host {

namespace {
constexpr int CYCLES = 20;

#ifdef _WIN32
// This build's windows are the system's: this thread's, each with all its descendants.
BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<std::size_t*>(count);
  // TRUE keeps the enumeration going; FALSE would end it at this window.
  return TRUE;
}
BOOL CALLBACK CountWithDescendants(HWND window, LPARAM count) {
  CountWindow(window, count);
  // EnumThreadWindows does not give child windows, so they are added here. EnumChildWindows
  // already descends to grandchildren, which is why its callback is the plain CountWindow: one
  // that descended again would count them twice. A window with 3 controls, one of them holding a
  // child, counts 5.
  EnumChildWindows(window, CountWindow, count);
  return TRUE;
}
std::size_t Windows() {
  std::size_t count = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountWithDescendants, reinterpret_cast<LPARAM>(&count));
  return count;
}
void Pump() {
  PluginCall call("the panel's message handling");
  MSG message;
  // PeekMessageW returns at once when the queue is empty, which ends the loop; GetMessageW would
  // wait for a message instead.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}
#else
std::size_t Windows() { return standin::WindowSystem::Instance().WindowCount(); }
void Pump() {
  PluginCall call("the panel's message handling");
  standin::WindowSystem::Instance().PumpMessages();
}
#endif

// The panel editor opens for texture, checked for what it says of itself; none, with why in
// result, when the texture has none (SKIP) or it is wrong (FAIL).
EditorPanel* Open(standin::MaterialEditor& editor, TextureMap& texture, CheckResult& result) {
  PluginCall call("CreatePanel, or the panel's own calls");
  EditorPanel* panel = editor.OpenTexture(&texture);
  // No panel is a SKIP, not a FAIL, with the editor's last error added when there is one.
  if (!panel) {
    result = Skipped("the texture opens no panel" + (editor.LastError().empty() ? "" : ": " + editor.LastError()));
    return nullptr;
  }
  if (!(panel->GetClassIdentity() == texture.ClassID())) {
    result = Failed("expected the panel's class id " + IdText(texture.ClassID()) + "; came " + IdText(panel->GetClassIdentity()));
    return nullptr;
  }
  if (panel->GetTexture() != &texture) {
    result = Failed("expected the panel to edit the texture it was opened for; came another");
    return nullptr;
  }
  return panel;
}

// Each texture class given to test(class, windows before), the windows then counted again.
template <class Test>
CheckResult EachPanel(const CheckInput& input, Test test) {
  return EachTextureClass(input, [&test](const TextureClass& c) {
    const std::size_t before = Windows();
    CheckResult result = test(c);
    // Messages left over from the closing are delivered first, so a window that goes only in
    // answer to one is not counted as left behind.
    Pump();
    // Only a PASS is turned into a failure here; a FAIL or SKIP keeps its own, more telling text.
    if (result.outcome == Outcome::PASS && Windows() != before) {
      return Failed("expected " + std::to_string(before) + " windows once the editor closed; came " + std::to_string(Windows()));
    }
    return result;
  });
}

CheckResult OpenClose(const CheckInput& input) {
  return EachPanel(input, [](const TextureClass& c) {
    OwnedTexture texture = c.New();
    CheckResult result;
    // Declared after the texture and so destroyed before it: on an early return the editor never
    // outlives what it edits.
    standin::MaterialEditor editor;
    EditorPanel* panel = Open(editor, *texture, result);
    if (!panel) return result;
    Pump();
    editor.SetCurrentTime(TICKS_PER_FRAME);
    panel->Reload();
    panel->ActivatePanel(0);
    panel->ActivatePanel(1);
    Pump();
    editor.CloseTexture();
    return Passed();
  });
}

// While the panel is open: values set, a sub-map put in and taken out, a scene loaded and its
// texture edited in the same panel, the first texture deleted. A texture's own exchange of its
// inputs (a Swap button) is no call of the host's: from outside, a host changes inputs only
// reference by reference, as here.
CheckResult OutsideChanges(const CheckInput& input) {
  return EachPanel(input, [](const TextureClass& c) {
    OwnedTexture texture = c.New();
    CheckResult result;
    ProbeMaps probes;
    standin::MaterialEditor editor;
    if (!Open(editor, *texture, result)) return result;
    Pump();
    if (IParamBlock* block = ParametersOf(*texture)) {
      // Pumping after each value makes the panel handle every change by itself. The loop over the
      // second texture further down pumps once at the end, so there the changes arrive together.
      for (int i = 0; i < block->NumParams(); ++i) {
        SetChanged(*block, i, 0);
        Pump();
      }
    }
    if (texture->SubMapCount() > 0) {
      editor.AssignSubMap(0, probes.Make(Color(0.9f, 0.1f, 0.3f)));
      Pump();
      editor.AssignSubMap(0, nullptr);
      Pump();
    }
    std::vector<std::uint8_t> scene;
    std::string error;
    if (!standin::SceneFile::Write(texture.get(), scene, error)) return Failed("expected the texture to save; came " + error);
    ReferenceTarget* root = standin::SceneFile::Read(c.registry, scene, "the saved scene", error);
    auto* loaded = dynamic_cast<TextureMap*>(root);
    if (!loaded) {
      // A root that is no texture has no OwnedTexture to delete it, so it is deleted by hand.
      if (root) root->DeleteMe();
      return Failed("expected the saved scene to load; came " + error);
    }
    OwnedTexture second(loaded);
    // Asked of the same editor without closing first: the open panel has to let go of the first
    // texture and take up the second.
    EditorPanel* panel = editor.OpenTexture(second.get());
    if (!panel || panel->GetTexture() != second.get()) {
      return Failed("expected the open panel to move to the loaded texture of its class; came " +
                    std::string(panel ? "it on the first still" : "no panel"));
    }
    Pump();
    // The first texture dies only once the panel has moved, and before more messages and edits,
    // which would bring out a pointer the panel had kept to it.
    texture.reset();
    Pump();
    if (IParamBlock* block = ParametersOf(*second)) {
      for (int i = 0; i < block->NumParams(); ++i) SetChanged(*block, i, 0);
    }
    Pump();
    // The second texture was declared after the editor and is deleted before it on return, so the
    // panel must be closed while its texture still exists.
    editor.CloseTexture();
    return Passed();
  });
}

CheckResult Cycles(const CheckInput& input) {
  return EachPanel(input, [](const TextureClass& c) {
    OwnedTexture texture = c.New();
    CheckResult result;
    {
      // The inner scope destroys this editor before the two editors below are made.
      standin::MaterialEditor editor;
      for (int i = 0; i < CYCLES; ++i) {
        if (!Open(editor, *texture, result)) {
          // No panel at the first opening means the class has none. No panel at a later one means
          // an earlier cycle broke something, so the SKIP becomes a failure: with i at 3 it reads
          // "opening 4".
          if (i > 0 && result.outcome == Outcome::SKIP) return Failed("opening " + std::to_string(i + 1) + ": " + result.detail);
          return result;
        }
        Pump();
        editor.CloseTexture();
      }
    }
    OwnedTexture other = c.New();
    standin::MaterialEditor first, second;
    if (!Open(first, *texture, result) || !Open(second, *other, result)) return result;
    Pump();
    // The second panel closes while the first stays open and still gets messages, which shows
    // whether closing one takes away something both share.
    second.CloseTexture();
    Pump();
    first.CloseTexture();
    return Passed();
  });
}
}  // namespace

std::vector<Check> PanelChecks() {
  return {
      {"panel.open_close", "the panel opens for its texture, with its class, takes a new time and a reload, and closes", 5, 30, OpenClose},
      {"panel.outside_changes", "an open panel lives through values set, sub-maps swapped, a scene loaded, its texture deleted", 6, 30, OutsideChanges},
      {"panel.cycles", "20 openings and closings, then two panels at once, leave no window behind", 6, 30, Cycles},
  };
}

}  // namespace lumatide_host
