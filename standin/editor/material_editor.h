#pragma once
// The host's material editor, reduced to one texture slot: it shows the panel of the texture
// it edits in rollup pages of its own window, gives the current time, and offers a sub-map
// slot for choosing when a panel's map button asks.
//
// The editor refers to the texture it edits through the reference framework without owning
// it, so that it hears when the texture goes: it closes the texture's panel before the
// texture is deleted.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/editor.h"
#include "host/mtlbase.h"
#include "host/reference.h"
#include "standin/windowing/dialog_template.h"

namespace standin {

class HOST_API MaterialEditor : public ReferenceMaker, public MtlEditorParams {
 public:
  // Where the editor finds a module's resources; FindModuleResource unless a test says else.
  using ResourceFinder = std::function<std::span<const std::uint8_t>(
      HINSTANCE module, std::uint16_t type, std::uint16_t id)>;
  // What the user picks for sub-map slot of texture; none: the choice was cancelled.
  using MapChooser = std::function<TextureMap*(MtlBase& texture, int slot)>;

  struct RollupPage {
    HWND window;
    std::string title;
  };
  struct MouseMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };

  MaterialEditor();
  explicit MaterialEditor(ResourceFinder finder);
  // Closes the panel, then destroys the pages and the editor window.
  ~MaterialEditor() override;

  TimeTick GetCurrentTime() override { return currentTime; }
  // Creates the page as a child of the editor window; none when the module holds no such
  // template or the template cannot be made into a dialog (LastError says why).
  HWND AddRollupPage(HINSTANCE module, int templateId, DLGPROC proc, const char* title,
                     LPARAM param, DWORD flags) override;
  // The host's own panels give their template, made in code; the page is made as above (not
  // on Windows, whose dialog manager takes only a template's bytes).
  HWND AddRollupPage(const DialogTemplate& dialogTemplate, DLGPROC proc, const char* title,
                     LPARAM param);
  void HandleMouseMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void MaterialChanged() override { ++materialChanges; }

  // Shows texture's panel: a panel already open for a texture of the same class moves to it
  // (AttachTexture); otherwise the open panel is closed and the texture's CreatePanel runs.
  EditorPanel* OpenTexture(MtlBase* texture);
  // Closes the panel (DeletePanel) and removes its pages; the texture stays as it is.
  void CloseTexture();
  // Moves the editor and its open panel to time t.
  void SetCurrentTime(TimeTick t);
  void SetMapChooser(MapChooser chooser) { mapChooser = std::move(chooser); }
  // Puts map (none: no map) into sub-map slot of the texture being edited, as the editor does
  // with the user's choice, as one undo entry "Assign Map"; false, changing nothing, when the
  // texture has no such slot. The entry refers to the texture and both maps: clear the undo
  // entries before the library any of them comes from is unloaded.
  bool AssignSubMap(int slot, TextureMap* map);
  // The host's Undo and Redo: the newest entry (or the newest undone one) is undone (redone)
  // and its name returned; none when there is none or a gesture holds the undo system. The
  // viewport then drops the texture's display, as it does after any change it did not see
  // through the panel, so the preview shows the restored values, and every page is painted
  // again, so that a page that does not hear of changes (the coordinates) shows them too.
  std::optional<std::string> Undo();
  std::optional<std::string> Redo();

  HWND Window() const { return window; }
  MtlBase* Texture() const { return texture; }
  EditorPanel* Panel() const { return panel; }
  const std::vector<RollupPage>& RollupPages() const { return pages; }
  const std::vector<MouseMessage>& MouseMessages() const { return mouseMessages; }
  int MaterialChangedCount() const { return materialChanges; }
  // The sub-map slots offered for choosing, in order.
  const std::vector<int>& OfferedSlots() const { return offeredSlots; }
  const std::string& LastError() const { return lastError; }

  int NumRefs() override { return 1; }
  ReferenceTarget* GetReference(int i) override;
  void SetReference(int i, ReferenceTarget* target) override;
  // Nothing depends on the editor: a change message ends here.
  RefResult OnReferenceMessage(Interval, ReferenceTarget*, PartID&, RefMessage) override {
    return REF_STOP;
  }

 private:
  static LRESULT CALLBACK EditorWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OfferSubMap(WPARAM slot, LPARAM textureParam);
  void ClosePanel();
  // Switches the viewport display of the texture off and on (it drops its display handle),
  // and marks every page for painting.
  void ShowRestoredValues();

  ResourceFinder findResource;
  MapChooser mapChooser;
  HWND window = nullptr;
  MtlBase* texture = nullptr;
  EditorPanel* panel = nullptr;
  bool movingPanel = false;  // the panel follows the new texture rather than closing
  TimeTick currentTime = 0;
  std::vector<RollupPage> pages;
  std::vector<MouseMessage> mouseMessages;
  int materialChanges = 0;
  std::vector<int> offeredSlots;
  std::string lastError;
};

}  // namespace standin
