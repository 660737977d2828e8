#include "standin/maps/uvgen_page.h"

#include <cstdint>
#include <string>

#include "host/hold.h"
#include "host/memory_policy.h"
#include "host/paramblock.h"
#include "standin/windowing/custom_controls_log.h"
#include "standin/editor/material_editor.h"
#include "standin/maps/mapping_limits.h"

namespace standin {

namespace {
long live = 0;

constexpr std::uint16_t NO_ID = 0xFFFF;
constexpr std::uint32_t CHILD = WS_CHILD | WS_VISIBLE;
const char* const CHANGE = "Parameter Change";

// Where each parameter's field stands, in dialog units: offsets and tilings in two columns of
// a U and a V row, the angle below the offsets.
struct Field {
  std::int16_t x, y;
  float scale;  // a spinner step
};
constexpr Field FIELDS[UVGenPage::PARAM_COUNT] = {
    {52, 16, 0.01f}, {52, 30, 0.01f}, {112, 16, 0.01f}, {112, 30, 0.01f}, {52, 46, 0.1f}};
constexpr std::int16_t FIELD_WIDTH = 36, SPINNER_WIDTH = 8, FIELD_HEIGHT = 10;

// The page, 217 dialog units wide and in the dialog font like the texture's own.
DialogTemplate CoordinatesPage() {
  DialogTemplate t;
  t.style = CHILD | DS_SETFONT;
  t.cx = 217;
  t.cy = 62;
  t.hasFont = true;
  t.pointSize = 8;
  t.typeface = "MS Sans Serif";
  const auto add = [&t](std::uint16_t id, TemplateName cls, const char* text, int x, int y,
                        int cx, int cy, std::uint32_t style) {
    DialogItemTemplate item;
    item.id = id;
    item.windowClass = std::move(cls);
    item.title.text = text;
    item.x = static_cast<std::int16_t>(x);
    item.y = static_cast<std::int16_t>(y);
    item.cx = static_cast<std::int16_t>(cx);
    item.cy = static_cast<std::int16_t>(cy);
    item.style = CHILD | style;
    t.items.push_back(std::move(item));
  };
  const TemplateName STATIC{"", 0x0082};
  add(NO_ID, STATIC, "Offset", 52, 5, 44, 8, SS_CENTER);
  add(NO_ID, STATIC, "Tiling", 112, 5, 44, 8, SS_CENTER);
  add(NO_ID, STATIC, "U:", 8, 17, 40, 8, SS_RIGHT);
  add(NO_ID, STATIC, "V:", 8, 31, 40, 8, SS_RIGHT);
  add(NO_ID, STATIC, "Angle:", 8, 47, 40, 8, SS_RIGHT);
  for (int i = 0; i < UVGenPage::PARAM_COUNT; ++i) {
    const Field& f = FIELDS[i];
    add(static_cast<std::uint16_t>(UVGenPage::FIRST_EDIT_ID + i), {"CustEdit", {}}, "", f.x,
        f.y, FIELD_WIDTH, FIELD_HEIGHT, WS_TABSTOP);
    add(static_cast<std::uint16_t>(UVGenPage::FIRST_SPINNER_ID + i), {"SpinnerControl", {}}, "",
        f.x + FIELD_WIDTH, f.y, SPINNER_WIDTH, FIELD_HEIGHT, 0);
  }
  return t;
}

// The block a coordinate generator keeps as its reference 0, as the standard one does.
IParamBlock* BlockOf(UVGen* generator) {
  return generator ? dynamic_cast<IParamBlock*>(generator->GetReference(0)) : nullptr;
}

ParamDimension* DimensionOf(IParamBlock* block, int i) {
  ParamDimension* dimension = block->ParameterDimension(i);
  return dimension ? dimension : defaultDim;
}
}  // namespace

UVGenPage::UVGenPage(UVGen* generator, MtlEditorParams* params)
    : generator(generator), currentTime(params ? params->GetCurrentTime() : 0) {
  if (auto* editor = dynamic_cast<MaterialEditor*>(params)) {
    RegisterCustomControlClasses();
    page = editor->AddRollupPage(CoordinatesPage(), PageProc, "Coordinates",
                                 reinterpret_cast<LPARAM>(this));
  }
  ++live;
}

UVGenPage::~UVGenPage() {
  if (page) SetWindowLongPtrA(page, GWLP_USERDATA, 0);
  for (ISpinnerControl* s : spinners) {
    if (s) ReleaseISpinner(s);
  }
  --live;
}

long UVGenPage::LiveCount() { return live; }

Class_ID UVGenPage::GetClassIdentity() { return generator ? generator->ClassID() : Class_ID(); }

void UVGenPage::AttachTexture(ReferenceTarget* target) {
  if (auto* g = dynamic_cast<UVGen*>(target)) {
    generator = g;
    Reload();
  }
}

void UVGenPage::SetCurrentTime(TimeTick t) {
  currentTime = t;
  Reload();
}

ISpinnerControl* UVGenPage::Spinner(int i) const {
  return i >= 0 && i < PARAM_COUNT ? spinners[i] : nullptr;
}

// A value that cannot be had for want of memory is shown at the next paint.
void UVGenPage::Reload() {
  IParamBlock* block = BlockOf(generator);
  if (!block) return;
  CompletesWithinMemory([&] {
    for (int i = 0; i < PARAM_COUNT; ++i) {
      if (!spinners[i]) continue;
      float value = 0.0f;
      Interval valid = FOREVER;
      block->GetValue(i, currentTime, value, valid);
      spinners[i]->SetValue(DimensionOf(block, i)->Convert(value), 0);
    }
  });
}

void UVGenPage::Store(int i) {
  IParamBlock* block = BlockOf(generator);
  if (!block || !spinners[i]) return;
  block->SetValue(i, currentTime, DimensionOf(block, i)->Unconvert(spinners[i]->GetFloatValue()));
}

// Lets nothing out: a message that runs out of memory has done what it could.
INT_PTR UVGenPage::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrA(window, GWLP_USERDATA, lParam);
  auto* panel = reinterpret_cast<UVGenPage*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  INT_PTR result = FALSE;
  if (panel) CompletesWithinMemory([&] { result = panel->Message(window, message, wParam); });
  return result;
}

INT_PTR UVGenPage::Message(HWND window, UINT message, WPARAM wParam) {
  const int spinner = LOWORD(wParam) - FIRST_SPINNER_ID;
  switch (message) {
    case WM_INITDIALOG:
      // A spinner that cannot be made is left out; the others work.
      for (int i = 0; i < PARAM_COUNT; ++i) {
        CompletesWithinMemory([&] {
          const MappingLimits limits = MappingLimits::Of(i);
          spinners[i] = SetupFloatSpinner(window, FIRST_SPINNER_ID + i, FIRST_EDIT_ID + i,
                                          limits.minimum, limits.maximum, 0.0f, FIELDS[i].scale);
        });
      }
      Reload();
      return TRUE;
    case WM_PAINT:
      // The block may have changed without the page hearing of it (an undo): each paint
      // shows it again.
      Reload();
      return FALSE;
    case SPINNER_PRESSED:
      theHold.Begin();
      return FALSE;
    case SPINNER_CHANGED:
      if (spinner < 0 || spinner >= PARAM_COUNT) return FALSE;
      if (!theHold.Holding()) theHold.Begin();
      Store(spinner);
      return FALSE;
    case SPINNER_RELEASED:
      if (HIWORD(wParam)) {
        theHold.Accept(CHANGE);
      } else {
        theHold.Cancel();
      }
      return FALSE;
    case EDIT_CONFIRMED:
      theHold.Accept(CHANGE);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace standin
