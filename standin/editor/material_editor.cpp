#include "standin/editor/material_editor.h"

#include "standin/editor/assign_map_record.h"

#include <optional>
#include <utility>

#include "standin/base/make_room.h"
#include "standin/windowing/module_resources.h"
#include "standin/objects/undo_stack.h"
#ifdef _WIN32
#include "standin/base/system_message.h"
#else
#include "standin/windowing/dialog_builder.h"
#include "standin/windowing/window_system.h"
#endif

namespace standin {

namespace {
constexpr const char* EDITOR_CLASS = "MaterialEditor";
constexpr RECT EDITOR_RECT{0, 0, 360, 640};
}  // namespace

MaterialEditor::MaterialEditor()
    : MaterialEditor([](HINSTANCE module, std::uint16_t type, std::uint16_t id) {
        return FindModuleResource(module, type, id);
      }) {}

MaterialEditor::MaterialEditor(ResourceFinder finder) : findResource(std::move(finder)) {
#ifdef _WIN32
  const HINSTANCE program = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = EditorWndProc;
  wc.hInstance = program;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = EDITOR_CLASS;
  RegisterClassA(&wc);  // fails harmlessly for a second editor
  RECT outer = EDITOR_RECT;
  AdjustWindowRect(&outer, WS_OVERLAPPEDWINDOW, FALSE);
  window = CreateWindowExA(0, EDITOR_CLASS, "Material Editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                           0, 0, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                           nullptr, program, nullptr);
#else
  WindowSystem& ws = WindowSystem::Instance();
  if (!ws.FindClass(EDITOR_CLASS)) ws.RegisterClass(EDITOR_CLASS, EditorWndProc);
  WindowDesc desc;
  desc.className = EDITOR_CLASS;
  desc.text = "Material Editor";
  desc.rect = EDITOR_RECT;
  desc.style = WS_VISIBLE;
  window = ws.Create(desc);
#endif
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

MaterialEditor::~MaterialEditor() {
  CloseTexture();
  DestroyWindow(window);
}

HWND MaterialEditor::AddRollupPage(HINSTANCE module, int templateId, DLGPROC proc,
                                   const char* title, LPARAM param, DWORD) {
  std::span<const std::uint8_t> bytes;
  if (findResource && templateId >= 0 && templateId <= 0xFFFF) {
    bytes = findResource(module, RESOURCE_DIALOG, static_cast<std::uint16_t>(templateId));
  }
  if (bytes.empty()) {
    lastError = "the module holds no dialog template " + std::to_string(templateId);
    return nullptr;
  }
#ifdef _WIN32
  // The system makes the page from the template's bytes. Room first, so that a page made is
  // a page listed; its WM_INITDIALOG arrives in here, before the page is listed.
  std::string name = title ? title : "";
  MakeRoomForOne(pages);
  const HWND page = CreateDialogIndirectParamA(
      module, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), window, proc, param);
  if (!page) lastError = "the dialog cannot be created: " + SystemMessage(GetLastError());
  if (page) pages.push_back(RollupPage{page, std::move(name)});
  return page;
#else
  const std::optional<DialogTemplate> parsed = DialogTemplate::Parse(bytes, lastError);
  return parsed ? AddRollupPage(*parsed, proc, title, param) : nullptr;
#endif
}

HWND MaterialEditor::AddRollupPage([[maybe_unused]] const DialogTemplate& dialogTemplate,
                                   [[maybe_unused]] DLGPROC proc,
                                   [[maybe_unused]] const char* title,
                                   [[maybe_unused]] LPARAM param) {
#ifdef _WIN32
  // USER32 makes pages from a template's bytes, which the host's own pages, made in code, do
  // not have: on Windows they are left out for now.
  lastError = "the host's own pages are not made on Windows";
  return nullptr;
#else
  // Room first, so that a page made is a page listed. Its WM_INITDIALOG arrives in here,
  // before the page is listed.
  std::string name = title ? title : "";
  MakeRoomForOne(pages);
  const HWND page = CreateDialogFromTemplate(dialogTemplate, window, proc, param, lastError);
  if (page) pages.push_back(RollupPage{page, std::move(name)});
  return page;
#endif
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
  if (panel && panel->GetClassIdentity() == t->ClassID()) {
    movingPanel = true;
    ReplaceReference(0, t, 0);
    movingPanel = false;
    if (texture == t) panel->AttachTexture(t);
    return panel;
  }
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

void MaterialEditor::ClosePanel() {
  // The panel is deleted before its pages, whose windows it may still reach while it goes.
  if (EditorPanel* p = std::exchange(panel, nullptr)) p->DeletePanel();
  for (const RollupPage& page : pages) DestroyWindow(page.window);
  pages.clear();
}

LRESULT CALLBACK MaterialEditor::EditorWndProc(HWND w, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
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
  if (count <= 0 || slot >= static_cast<WPARAM>(count)) return;
  const int i = static_cast<int>(slot);
  offeredSlots.push_back(i);
  if (!mapChooser) return;
  if (TextureMap* map = mapChooser(*texture, i)) AssignSubMap(i, map);
}

bool MaterialEditor::AssignSubMap(int slot, TextureMap* map) {
  if (!texture || slot < 0 || slot >= texture->SubMapCount()) return false;
  // One undo entry, as a host's reference change is; the record keeps both maps alive.
  theHold.Begin();
  theHold.Put(new AssignMapRecord(texture, slot, texture->GetSubMap(slot), map));
  texture->SetSubMap(slot, map);
  theHold.Accept("Assign Map");
  return true;
}

std::optional<std::string> MaterialEditor::Undo() {
  std::optional<std::string> name = UndoStack::Instance().Undo();
  if (name) ShowRestoredValues();
  return name;
}

std::optional<std::string> MaterialEditor::Redo() {
  std::optional<std::string> name = UndoStack::Instance().Redo();
  if (name) ShowRestoredValues();
  return name;
}

void MaterialEditor::ShowRestoredValues() {
  for (const RollupPage& page : pages) InvalidateRect(page.window, nullptr, TRUE);
  auto* map = dynamic_cast<TextureMap*>(texture);
  if (!map) return;
  map->ActivateDisplayTexture(0);
  map->ActivateDisplayTexture(1);
}

}  // namespace standin
