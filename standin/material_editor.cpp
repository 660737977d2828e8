/*
 * Runs a window that edits one texture at a time through the panel that texture creates, and keeps
 * the rollup pages the panel adds. The texture is held as reference 0, so opening, closing and
 * deletion all pass through SetReference, which closes the panel unless it is being moved to
 * another texture. Undo and redo repaint the pages afterwards so that they show the restored
 * values.
 */
#include "standin/material_editor.h"

#include <optional>
#include <utility>

#include "standin/dialog_builder.h"
#include "standin/make_room.h"
#include "standin/module_resources.h"
#include "standin/undo_stack.h"
#include "standin/window_system.h"

namespace {
constexpr const char* EDITOR_CLASS = "MaterialEditor";
}  // namespace

MaterialEditor::MaterialEditor()
    : MaterialEditor([](HINSTANCE module, std::uint16_t type, std::uint16_t id) {
        return FindModuleResource(module, type, id);
      }) {}

MaterialEditor::MaterialEditor(ResourceFinder finder) : findResource(std::move(finder)) {
  WindowSystem& ws = WindowSystem::Instance();
  // The window class is shared by all editors, so only the first one registers it.
  if (!ws.FindClass(EDITOR_CLASS)) ws.RegisterClass(EDITOR_CLASS, EditorWndProc);
  WindowDesc desc;
  desc.className = EDITOR_CLASS;
  desc.text = "Material Editor";
  desc.rect = RECT{0, 0, 360, 640};
  desc.style = WS_VISIBLE;
  window = ws.Create(desc);
  // EditorWndProc finds its editor through this value; messages that arrive earlier get the
  // default handling.
  ws.SetUserData(window, reinterpret_cast<LONG_PTR>(this));
}

MaterialEditor::~MaterialEditor() {
  // The pages are children of this window, so the panel and pages go while it still exists.
  CloseTexture();
  DestroyWindow(window);
}

HWND MaterialEditor::AddRollupPage(HINSTANCE module, int templateId, DLGPROC proc,
                                   const char* title, LPARAM param, DWORD) {
  std::span<const std::uint8_t> bytes;
  // Checked before the cast to 16 bits, which would wrap: 65536 would look up template 0.
  if (findResource && templateId >= 0 && templateId <= 0xFFFF) {
    bytes = findResource(module, RT_DIALOG, static_cast<std::uint16_t>(templateId));
  }
  if (bytes.empty()) {
    lastError = "the module holds no dialog template " + std::to_string(templateId);
    return nullptr;
  }
  const std::optional<DialogTemplate> parsed = DialogTemplate::Parse(bytes, lastError);
  return parsed ? AddRollupPage(*parsed, proc, title, param) : nullptr;
}

HWND MaterialEditor::AddRollupPage(const DialogTemplate& dialogTemplate, DLGPROC proc,
                                   const char* title, LPARAM param) {
  // Room first, so that a page made is a page listed. Its WM_INITDIALOG arrives in here,
  // before the page is listed.
  std::string name = title ? title : "";
  MakeRoomForOne(pages);
  const HWND page = CreateDialogFromTemplate(dialogTemplate, window, proc, param, lastError);
  if (page) pages.push_back(RollupPage{page, std::move(name)});
  return page;
}

void MaterialEditor::HandleMouseMessage(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  mouseMessages.push_back(MouseMessage{w, message, wParam, lParam});
}

EditorPanel* MaterialEditor::OpenTexture(MtlBase* t) {
  if (!t) {
    CloseTexture();
    return nullptr;
  }
  // A texture whose panel could not be made is asked again.
  if (t == texture && panel) return panel;
  // A panel can serve another texture of its own class, so it is moved, with its pages kept,
  // rather than made again.
  if (panel && panel->GetClassIdentity() == t->ClassID()) {
    // Keeps SetReference from closing the panel while the texture changes beneath it.
    movingPanel = true;
    ReplaceReference(0, t, 0);
    movingPanel = false;
    // Attached only if the reference was really taken; otherwise the panel would show a texture
    // the editor does not hold.
    if (texture == t) panel->AttachTexture(t);
    return panel;
  }
  // The old panel goes while its texture is still referenced.
  ClosePanel();
  ReplaceReference(0, t, 0);
  if (texture != t) return nullptr;
  panel = t->CreatePanel(window, this);
  // A texture that made no panel leaves no page behind.
  if (!panel) ClosePanel();
  return panel;
}

void MaterialEditor::CloseTexture() {
  ClosePanel();
  if (texture) ReplaceReference(0, nullptr, 0);
}

void MaterialEditor::SetCurrentTime(TimeTick t) {
  currentTime = t;
  if (panel) panel->SetCurrentTime(t);
}

ReferenceTarget* MaterialEditor::GetReference(int i) {
  return i == 0 ? texture : nullptr;
}

void MaterialEditor::SetReference(int i, ReferenceTarget* target) {
  if (i != 0) return;
  // Also how the editor hears that its texture is being deleted: the panel goes first.
  if (target != texture && !movingPanel) ClosePanel();
  texture = dynamic_cast<MtlBase*>(target);
}

// The member is cleared before the panel is deleted, so a call that comes back here meanwhile
// finds no panel to delete twice. Pages are removed even without a panel, which OpenTexture relies
// on when CreatePanel returns null.
void MaterialEditor::ClosePanel() {
  // The panel is deleted before its pages, whose windows it may still reach while it goes.
  if (EditorPanel* p = std::exchange(panel, nullptr)) p->DeletePanel();
  for (const RollupPage& page : pages) DestroyWindow(page.window);
  pages.clear();
}

LRESULT MaterialEditor::EditorWndProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* editor = reinterpret_cast<MaterialEditor*>(GetWindowLongPtrA(w, GWLP_USERDATA));
  if (editor && message == EDITOR_MAP_BUTTON) {
    editor->OfferSubMap(wParam, lParam);
    return 0;
  }
  return DefWindowProcA(w, message, wParam, lParam);
}

void MaterialEditor::OfferSubMap(WPARAM slot, LPARAM textureParam) {
  // The message's pointer is not trusted: only the texture being edited is offered.
  if (!texture || textureParam != reinterpret_cast<LPARAM>(texture)) return;
  const int count = texture->SubMapCount();
  // The count is tested first because a negative one, cast to the unsigned WPARAM, would become
  // huge and let almost any slot through.
  if (count <= 0 || slot >= static_cast<WPARAM>(count)) return;
  const int i = static_cast<int>(slot);
  // Recorded for every valid offer, even when no chooser is set or it picks nothing.
  offeredSlots.push_back(i);
  if (!mapChooser) return;
  // Null from the chooser leaves the slot as it is. AssignSubMap checks the slot again, since the
  // chooser may have changed the texture.
  if (TextureMap* map = mapChooser(*texture, i)) AssignSubMap(i, map);
}

// Unlike a chooser's null, a null map given here is passed on to SetSubMap.
bool MaterialEditor::AssignSubMap(int slot, TextureMap* map) {
  if (!texture || slot < 0 || slot >= texture->SubMapCount()) return false;
  texture->SetSubMap(slot, map);
  return true;
}

std::optional<std::string> MaterialEditor::Undo() {
  std::optional<std::string> name = UndoStack::Instance().Undo();
  // No name means nothing was undone, so there is nothing to show again.
  if (name) ShowRestoredValues();
  return name;
}

std::optional<std::string> MaterialEditor::Redo() {
  std::optional<std::string> name = UndoStack::Instance().Redo();
  if (name) ShowRestoredValues();
  return name;
}

void MaterialEditor::ShowRestoredValues() {
  // A repaint is enough for a page that reloads its values on WM_PAINT, as the coordinates page
  // does.
  for (const RollupPage& page : pages) InvalidateRect(page.window, nullptr, TRUE);
  auto* map = dynamic_cast<TextureMap*>(texture);
  if (!map) return;
  // Off first, then on: the order leaves the display texture active, switched on after the values
  // were restored.
  map->ActivateDisplayTexture(0);
  map->ActivateDisplayTexture(1);
}
