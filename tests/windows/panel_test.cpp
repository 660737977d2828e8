// The texture's panel on the real window system: the page made by USER32 from template 1038,
// its controls as real child windows, what they show and how a spinner drag reaches the
// parameter block.
#include <gtest/gtest.h>
#include <strings.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/paramblock.h"
#include "resources/panel_dialog_table.h"
#include "resources/resource_ids.h"
#include "standin/objects/class_registry.h"
#include "standin/windowing/color_swatch_control.h"
#include "standin/editor/material_editor.h"
#include "standin/images/png_writer.h"
#include "standin/windowing/spinner_control.h"
#include "texture/lumatide_params.h"
#include "tests/windows/plugin_dll.h"

using namespace standin;

namespace {
// Pixels of mouse travel per spinner step, as the spinner window counts them.
constexpr int PIXELS_PER_STEP = 2;

// Empties the calling thread's queue and returns without waiting for more. Sent messages go
// straight to the window procedure, but posted ones and paints are handled only when a test pumps
// them.
void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// The call returns the length without the terminator, which sizes the string; an empty text or a
// failed call both give an empty string. Text beyond 255 characters is cut.
std::string TextOf(HWND window) {
  char text[256];
  return std::string(text, GetWindowTextA(window, text, sizeof text));
}

std::string ClassOf(HWND window) {
  char name[64];
  return std::string(name, GetClassNameA(window, name, sizeof name));
}

// The window's rectangle in the page's client coordinates.
RECT PlaceIn(HWND page, HWND window) {
  // A RECT is laid out as two POINTs, so one call with a count of 2 maps both corners from the
  // screen (the null window) to the page.
  RECT r;
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Each test gets its own texture, opened in its own editor, with page set to the Lumatide Setup
// rollup. Members are destroyed in reverse order, so the editor goes before the registry that
// opened the library.
class WindowsPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    lib = registry.OpenLibrary(PluginDllPath(), error);
    ASSERT_NE(lib, nullptr) << error;
    texture = dynamic_cast<MtlBase*>(lib->classes.at(0)->CreateInstance(0));
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(editor.OpenTexture(texture), nullptr) << editor.LastError();
    for (const MaterialEditor::RollupPage& p : editor.RollupPages()) {
      if (p.title == "Lumatide Setup") page = p.window;
    }
    ASSERT_NE(page, nullptr) << editor.LastError();
    PumpMessages();
  }
  // Runs even when SetUp stopped at a fatal check, hence the null test. The editor lets go of the
  // texture before the texture is deleted.
  void TearDown() override {
    editor.CloseTexture();
    if (texture) texture->DeleteMe();
  }

  float Parameter(int i) {
    auto* block = dynamic_cast<IParamBlock*>(texture->GetReference(1));
    // NAN equals nothing, itself included, so a missing parameter block fails every equality check
    // on the result instead of passing as some plausible value.
    float value = NAN;
    Interval valid = FOREVER;
    if (block) block->GetValue(i, editor.GetCurrentTime(), value, valid);
    return value;
  }

  ClassRegistry registry;
  std::string error;
  const ClassRegistry::Library* lib = nullptr;
  MtlBase* texture = nullptr;
  MaterialEditor editor;
  HWND page = nullptr;
};

TEST_F(WindowsPanel, UserThirtyTwoMakesEveryControlOfTheTemplateInItsPlace) {
  EXPECT_EQ(GetParent(page), editor.Window());
  for (const DialogControlRow& row : PANEL_CONTROLS) {
    SCOPED_TRACE("control " + std::to_string(row.id));
    const HWND control = GetDlgItem(page, row.id);
    ASSERT_NE(control, nullptr);
    // A row names its window class either by a predefined atom or by a string; only the two atoms
    // used here are translated, the rest compare by name.
    const std::string cls = row.windowClass.ordinal == BUTTON_CLASS_ATOM ? "Button"
                            : row.windowClass.ordinal == STATIC_CLASS_ATOM
                                ? "Static"
                                : std::string(row.windowClass.name);
    // Window class names are case-insensitive, so the spelling in the template may differ from the
    // registered one.
    EXPECT_EQ(strcasecmp(ClassOf(control).c_str(), cls.c_str()), 0) << ClassOf(control);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)), row.style);
    // The dialog manager converts position and size each on its own.
    RECT want{row.x, row.y, row.width, row.height};
    // Turns dialog units into pixels by the page's font. Width and height travel in the right and
    // bottom fields, so want.right is a width, not an edge. Mapping an edge instead could round
    // differently: at 6 pixels per 4 units, x 1 and width 1 each become 2, ending at 4, while an
    // edge at 2 maps to 3.
    MapDialogRect(page, &want);
    const RECT got = PlaceIn(page, control);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    if (row.id != IDC_BANNER) {  // a bitmap static takes the bitmap's size
      EXPECT_EQ(got.right - got.left, want.right);
      EXPECT_EQ(got.bottom - got.top, want.bottom);
    }
    // Only rows with a literal string are compared; a text given by ordinal names a resource, and
    // an empty one has nothing to check.
    if (row.text.ordinal == 0 && !row.text.name.empty()) {
      EXPECT_EQ(TextOf(control), row.text.name);
    }
  }
  // The tab order of the template: Swap, the two map buttons, the four edit fields.
  std::vector<int> tabs;
  HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
  // The search wraps round, so the walk ends when the next item is the first again. The cap of 10
  // stops it if the chain never returns there, and the comparison below then fails.
  for (HWND c = first; c && tabs.size() < 10; c = GetNextDlgTabItem(page, c, FALSE)) {
    tabs.push_back(GetDlgCtrlID(c));
    if (GetNextDlgTabItem(page, c, FALSE) == first) break;
  }
  EXPECT_EQ(tabs, (std::vector<int>{IDC_SWAP, IDC_HIGH_MAP, IDC_LOW_MAP, IDC_UX_PHASE_EDIT,
                                    IDC_UX_ITER_EDIT, IDC_VY_PHASE_EDIT, IDC_VY_ITER_EDIT}));
}

// The page is drawn in the template's own face, "MS Sans Serif", which Wine gives from its own
// fonts (its bitmap font has the original's metrics): in a substitute such as DejaVu Sans the
// page grows past the editor's window and labels wrap out of their fields.
TEST_F(WindowsPanel, ThePageHasTheTemplatesFontAndEveryLabelFitsItsField) {
  const auto font = reinterpret_cast<HFONT>(SendMessageA(page, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  HDC dc = GetDC(page);
  // The text must be measured in the page's own font, which a fresh DC does not have selected. The
  // previous font goes back before the DC is released.
  const HGDIOBJ old = SelectObject(dc, font);
  char face[LF_FACESIZE] = {};
  GetTextFaceA(dc, sizeof face, face);
  EXPECT_STREQ(face, "MS Sans Serif");
  for (const DialogControlRow& row : PANEL_CONTROLS) {
    if (row.windowClass.ordinal != STATIC_CLASS_ATOM || row.text.ordinal != 0 || row.text.name.empty()) {
      continue;
    }
    const std::string text(row.text.name);
    SIZE size{};
    // Measures the label as a single line, so a label that would have to wrap counts as too wide.
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    const RECT r = PlaceIn(page, GetDlgItem(page, row.id));
    EXPECT_LE(size.cx, r.right - r.left) << "\"" << text << "\" is wider than its field";
  }
  SelectObject(dc, old);
  ReleaseDC(page, dc);
  RECT pageRect, editorClient;
  // Client rectangles start at 0,0, so right is the width.
  GetClientRect(page, &pageRect);
  GetClientRect(editor.Window(), &editorClient);
  EXPECT_LE(pageRect.right, editorClient.right) << "the page is wider than the editor's window";
}

TEST_F(WindowsPanel, TheControlsShowTheDefaultsAndTheScreenShowsTheSwatches) {
  // Pairs each edit field with the parameter it shows. The expected text goes through the
  // spinner's own Format, so both sides are rounded alike.
  const std::pair<int, int> edits[] = {{IDC_UX_PHASE_EDIT, PARAM_UX_PHASE},
                                       {IDC_UX_ITER_EDIT, PARAM_UX_ITER},
                                       {IDC_VY_PHASE_EDIT, PARAM_VY_PHASE},
                                       {IDC_VY_ITER_EDIT, PARAM_VY_ITER}};
  for (auto [id, param] : edits) {
    EXPECT_EQ(TextOf(GetDlgItem(page, id)),
              SpinnerControl::Format(LUMATIDE_PARAMS[param].defaultValue))
        << "edit " << id;
  }
  EXPECT_EQ(TextOf(GetDlgItem(page, IDC_HIGH_MAP)), "[ Undefined ]");
  EXPECT_EQ(TextOf(GetDlgItem(page, IDC_LOW_MAP)), "[ Undefined ]");

  // What USER32 and the controls painted, read back from the screen.
  UpdateWindow(editor.Window());
  PumpMessages();
  RECT client;
  GetClientRect(page, &client);
  const int width = client.right, height = client.bottom;
  HDC pageDc = GetDC(page);
  HDC memory = CreateCompatibleDC(pageDc);
  BITMAPINFO info{};
  // The negative height makes the bitmap top-down, row 0 at the top, and 32 bits per pixel leave
  // no padding between rows; pixel (x, y) is therefore at y * width + x.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  // This memory belongs to the bitmap, so shot may be deleted only after the last read of pixels,
  // the picture's included.
  void* bits = nullptr;
  HBITMAP shot = CreateDIBSection(pageDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(shot, nullptr);
  HGDIOBJ old = SelectObject(memory, shot);
  ASSERT_TRUE(BitBlt(memory, 0, 0, width, height, pageDc, 0, 0, SRCCOPY));
  // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
  SelectObject(memory, old);
  const auto* pixels = static_cast<const std::uint32_t*>(bits);  // 0x00RRGGBB

  for (int id : {IDC_HIGH_SWATCH, IDC_LOW_SWATCH}) {
    const int param = id == IDC_HIGH_SWATCH ? PARAM_HIGH : PARAM_LOW;
    ColorSwatchControl* swatch = ColorSwatchControl::Find(GetDlgItem(page, id));
    ASSERT_NE(swatch, nullptr) << "swatch " << id;
    const DWORD packed = swatch->GetColor();  // 0x00BBGGRR
    const Color shown(packed), want = LUMATIDE_PARAMS[param].defaultColor;
    // A channel stored as a byte can be off by half a step of 1/255: 0.5 is 127.5 steps, and
    // 128/255 lies 0.5/255 above it.
    EXPECT_NEAR(shown.r, want.r, 0.5f / 255) << "swatch " << id;
    EXPECT_NEAR(shown.g, want.g, 0.5f / 255) << "swatch " << id;
    EXPECT_NEAR(shown.b, want.b, 0.5f / 255) << "swatch " << id;
    const RECT r = PlaceIn(page, GetDlgItem(page, id));
    // The swatch's middle pixel, clear of any border. In a page 200 wide, a swatch from (10, 20)
    // to (50, 40) gives row 30, column 30, index 6030.
    const std::uint32_t centre = pixels[(r.top + r.bottom) / 2 * width + (r.left + r.right) / 2];
    // Swaps red and blue to match the bitmap's order: packed 0x00332211 becomes 0x00112233. The
    // top byte of a bitmap pixel carries no colour and is masked off below.
    const std::uint32_t rgb = (packed & 0xFF) << 16 | (packed & 0xFF00) | (packed >> 16 & 0xFF);
    EXPECT_EQ(centre & 0xFFFFFF, rgb) << "swatch " << id << " on the screen";
  }

  // The picture in the README: LUMATIDE_PANEL_PICTURE names where it goes.
  if (const char* picture = std::getenv("LUMATIDE_PANEL_PICTURE")) {
    // Gives the writer row y as width red, green, blue triples, each an 8-bit value in a 16-bit
    // sample.
    const auto rows = [&](int y, std::uint16_t* samples) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = pixels[y * width + x];
        *samples++ = p >> 16 & 0xFF;
        *samples++ = p >> 8 & 0xFF;
        *samples++ = p & 0xFF;
      }
    };
    const PngWriteResult written =
        WritePng(picture, {width, height, PngDepth::BITS_8, PngColor::RGB}, rows);
    EXPECT_TRUE(written.ok) << written.error;
  }
  DeleteObject(shot);
  DeleteDC(memory);
  ReleaseDC(page, pageDc);
}

TEST_F(WindowsPanel, ASpinnerDragByMouseMessagesReachesTheParameterBlock) {
  const HWND spinner = GetDlgItem(page, IDC_UX_PHASE_SPIN);
  SpinnerControl* control = SpinnerControl::Find(spinner);
  ASSERT_NE(control, nullptr);
  const float start = Parameter(PARAM_UX_PHASE);
  ASSERT_EQ(start, LUMATIDE_PARAMS[PARAM_UX_PHASE].defaultValue);
  float want = start;
  // Adding three times rounds after each step, which can differ in the last bits from start + 3 *
  // Scale(); the comparison below is exact.
  for (int i = 0; i < 3; ++i) want += control->Scale();  // one step at a time, as the drag goes

  SendMessageA(spinner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 20));
  // Upward travel raises the value: 3 steps of 2 pixels take y from 20 to 14.
  SendMessageA(spinner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(4, 20 - 3 * PIXELS_PER_STEP));
  SendMessageA(spinner, WM_LBUTTONUP, 0, MAKELPARAM(4, 20 - 3 * PIXELS_PER_STEP));
  PumpMessages();
  EXPECT_EQ(Parameter(PARAM_UX_PHASE), want);
  EXPECT_EQ(TextOf(GetDlgItem(page, IDC_UX_PHASE_EDIT)), SpinnerControl::Format(want));
  // The button's release must also give up the mouse capture, or later mouse input would still go
  // to the spinner.
  EXPECT_EQ(GetCapture(), nullptr);

  // The right button during a drag cancels it: the value goes back.
  SendMessageA(spinner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 20));
  // Downward this time, 4 steps to y = 28, where the right button is then pressed with the left
  // still held. want keeps the value the first drag left, which both the block and the edit field
  // must show again.
  SendMessageA(spinner, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(4, 20 + 4 * PIXELS_PER_STEP));
  SendMessageA(spinner, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(4, 28));
  PumpMessages();
  EXPECT_EQ(Parameter(PARAM_UX_PHASE), want);
  EXPECT_EQ(TextOf(GetDlgItem(page, IDC_UX_PHASE_EDIT)), SpinnerControl::Format(want));
}
}  // namespace
