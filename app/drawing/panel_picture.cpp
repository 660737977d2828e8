#include "app/drawing/panel_picture.h"

#include <algorithm>
#include <vector>

#include "app/drawing/dib_image.h"
#include "standin/windowing/color_swatch_control.h"

namespace lumatide_host {

namespace {
// The classic three-dimensional look of the host's dialogs.
constexpr Rgb FACE{192, 192, 192};
constexpr Rgb LIGHT{223, 223, 223};
constexpr Rgb HIGHLIGHT{255, 255, 255};
constexpr Rgb SHADOW{128, 128, 128};
constexpr Rgb DARK{0, 0, 0};
constexpr Rgb FIELD{255, 255, 255};
constexpr Rgb TEXT{0, 0, 0};
constexpr Rgb EDITOR{160, 160, 160};  // the editor window around its rollup pages

// The dialog font, 8 points, is 11 pixels to the em on the host's 96-dot screens.
constexpr int FONT_EM = 11;
constexpr int TITLE_HEIGHT = 18;  // the rollup's title bar, in screen pixels
constexpr int TEXT_PAD = 2;       // between a field's edge and its text
constexpr int MAX_NARROWING_PERCENT = 80;

constexpr std::uint32_t STYLE_MASK_BUTTON = 0xF;
constexpr std::uint32_t STYLE_MASK_STATIC = 0x1F;

RECT Offset(RECT r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

RECT Inset(RECT r, int d) { return {r.left + d, r.top + d, r.right - d, r.bottom - d}; }
}  // namespace

PanelPicture::PanelPicture(FontFace& font, int scale) : font(font), scale(scale) {}

PixelRect PanelPicture::Scaled(const RECT& r) const {
  return {r.left * scale, r.top * scale, r.right * scale, r.bottom * scale};
}

// The dialog manager lays the page out by its font's average character width: the face drawn
// here is condensed or widened to that width, so texts take the room the layout gives them.
void PanelPicture::SizeFont(int baseUnitX) {
  static const std::string LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const int em = FONT_EM * scale;
  font.SetPixelSize(em, em);
  const int measured = font.Measure(LETTERS);
  const long wanted = static_cast<long>(baseUnitX) * scale * static_cast<long>(LETTERS.size());
  const long width = measured > 0 ? (em * wanted + measured / 2) / measured : em;
  emWidth = static_cast<int>(std::clamp<long>(width, 1, 4L * em));
  emHeight = em;
  font.SetPixelSize(emWidth, emHeight);
}

void PanelPicture::Frame(Canvas& canvas, const RECT& r, Edge edge, int inset) const {
  const RECT f = Inset(r, inset);
  const PixelRect p = Scaled(f);
  const int s = scale;
  canvas.Fill({p.left, p.top, p.right, p.top + s}, edge.topLeft);
  canvas.Fill({p.left, p.top, p.left + s, p.bottom}, edge.topLeft);
  canvas.Fill({p.left, p.bottom - s, p.right, p.bottom}, edge.bottomRight);
  canvas.Fill({p.right - s, p.top, p.right, p.bottom}, edge.bottomRight);
}

void PanelPicture::Raised(Canvas& canvas, const RECT& r) const {
  canvas.Fill(Scaled(r), FACE);
  Frame(canvas, r, {HIGHLIGHT, DARK}, 0);
  Frame(canvas, r, {LIGHT, SHADOW}, 1);
}

void PanelPicture::Sunken(Canvas& canvas, const RECT& r) const {
  Frame(canvas, r, {SHADOW, HIGHLIGHT}, 0);
  Frame(canvas, r, {DARK, LIGHT}, 1);
}

void PanelPicture::Text(Canvas& canvas, const std::string& text, const PixelRect& box, int y,
                        int align) {
  if (text.empty() || box.Width() <= 0) return;
  // This face is wider than the host's in places: a text that overruns its control is drawn
  // narrower, down to a limit, and beyond it cut short with "...".
  std::string shown = text;
  int width = font.Measure(shown);
  if (width > box.Width()) {
    const int narrowest = std::max(1, emWidth * MAX_NARROWING_PERCENT / 100);
    font.SetPixelSize(std::max(narrowest, emWidth * box.Width() / width), emHeight);
    width = font.Measure(shown);
    std::size_t kept = shown.size();
    while (width > box.Width() && kept > 0) {
      shown = text.substr(0, --kept) + "...";
      width = font.Measure(shown);
    }
  }
  int x = box.left;
  if (align == 1) x = box.left + (box.Width() - width) / 2;
  if (align == 2) x = box.right - width;
  font.Draw(canvas, x, y + font.Ascender(), shown, TEXT, box);
  font.SetPixelSize(emWidth, emHeight);
}

void PanelPicture::DrawGroupBox(Canvas& canvas, const RECT& r, const std::string& text) {
  // The frame runs through the middle of the caption's line.
  const int middle = font.LineHeight() / 2 / scale;
  const RECT frame{r.left, r.top + middle, r.right, r.bottom};
  // Etched: a light line just inside and below a shadowed one.
  Frame(canvas, {frame.left + 1, frame.top + 1, frame.right, frame.bottom}, {HIGHLIGHT, HIGHLIGHT},
        0);
  Frame(canvas, {frame.left, frame.top, frame.right - 1, frame.bottom - 1}, {SHADOW, SHADOW}, 0);
  if (text.empty()) return;
  const int inset = 8 * scale;
  const PixelRect box = Scaled(r);
  const PixelRect caption{box.left + inset, box.top, box.right - inset, box.bottom};
  const int width = std::min(font.Measure(text), caption.Width());
  canvas.Fill({caption.left - 2 * scale, box.top, caption.left + width + 2 * scale,
               box.top + font.LineHeight()},
              FACE);
  Text(canvas, text, caption, box.top, 0);
}

void PanelPicture::DrawButton(Canvas& canvas, const RECT& r, const std::string& text) {
  Raised(canvas, r);
  const PixelRect inner = Scaled(Inset(r, 2 + TEXT_PAD / 2));
  const int y = Scaled(r).top + (Scaled(r).Height() - font.LineHeight()) / 2;
  Text(canvas, text, inner, y, 1);
}

void PanelPicture::DrawStatic(Canvas& canvas, const RECT& r, const std::string& text,
                              int align) {
  const PixelRect box = Scaled(r);
  // A static's text may run past its rectangle's bottom, as the window system lets one line do.
  Text(canvas, text, {box.left, box.top, box.right, box.top + font.LineHeight()}, box.top, align);
}

bool PanelPicture::DrawBitmap(Canvas& canvas, const RECT& r, int id, HINSTANCE module,
                              std::string& error) {
  DibImage image;
  if (!image.Load(module, id, error)) return false;
  // A bitmap static takes its size from the bitmap.
  const PixelRect at = Scaled(r);
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      canvas.Fill({at.left + x * scale, at.top + y * scale, at.left + (x + 1) * scale,
                   at.top + (y + 1) * scale},
                  image.At(x, y));
    }
  }
  return true;
}

void PanelPicture::DrawSwatch(Canvas& canvas, const RECT& r, HWND control) const {
  Sunken(canvas, r);
  Rgb fill = FACE;
  if (standin::ColorSwatchControl* swatch = standin::ColorSwatchControl::Find(control)) {
    const DWORD c = swatch->GetColor();  // 0x00BBGGRR
    fill = {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
            static_cast<std::uint8_t>((c >> 16) & 0xFF)};
  }
  canvas.Fill(Scaled(Inset(r, 2)), fill);
}

void PanelPicture::DrawEdit(Canvas& canvas, const RECT& r, const std::string& text) {
  canvas.Fill(Scaled(r), FIELD);
  Sunken(canvas, r);
  const PixelRect inner = Scaled(Inset(r, 2));
  const int y = inner.top + (inner.Height() - font.LineHeight()) / 2;
  Text(canvas, text, {inner.left + TEXT_PAD * scale, inner.top, inner.right, inner.bottom}, y, 0);
}

void PanelPicture::DrawSpinner(Canvas& canvas, const RECT& r) const {
  const int middle = (r.top + r.bottom) / 2;
  const RECT halves[2] = {{r.left, r.top, r.right, middle}, {r.left, middle, r.right, r.bottom}};
  for (int i = 0; i < 2; ++i) {
    Raised(canvas, halves[i]);
    // A small triangle, pointing up in the upper half and down in the lower.
    const PixelRect p = Scaled(halves[i]);
    const int rows = 3 * scale;
    const int cx = (p.left + p.right) / 2;
    const int top = p.top + (p.Height() - rows) / 2;
    for (int row = 0; row < rows; ++row) {
      const int half = i == 0 ? row : rows - 1 - row;
      canvas.Fill({cx - half, top + row, cx + half + 1, top + row + 1}, DARK);
    }
  }
}

void PanelPicture::DrawTitle(Canvas& canvas, const RECT& r, const std::string& title) {
  Raised(canvas, r);
  const PixelRect box = Scaled(Inset(r, 2));
  const int y = box.top + (box.Height() - font.LineHeight()) / 2;
  Text(canvas, title, box, y, 1);
  // The rollup is open: its marker is a minus sign at the left.
  Text(canvas, "-", {box.left + 4 * scale, box.top, box.right, box.bottom}, y, 0);
}

bool PanelPicture::DrawControl(Canvas& canvas, const standin::Window& control, HWND page, int top,
                               HINSTANCE module, std::string& error) {
  if (!(control.style & WS_VISIBLE)) return true;
  RECT r = control.dialogRect;
  MapDialogRect(page, &r);
  r = Offset(r, 0, top);
  // Classes match as the window system matches them when it builds the page.
  const standin::WindowSystem& ws = standin::WindowSystem::Instance();
  const auto is = [&](const char* cls) { return ws.IsOfClass(control.handle, cls); };
  if (is("Button")) {
    if ((control.style & STYLE_MASK_BUTTON) == BS_GROUPBOX) {
      DrawGroupBox(canvas, r, control.text);
    } else {
      DrawButton(canvas, r, control.text);
    }
  } else if (is("Static")) {
    const std::uint32_t kind = control.style & STYLE_MASK_STATIC;
    if (kind == SS_BITMAP) {
      if (control.titleResource) {
        return DrawBitmap(canvas, r, *control.titleResource, module, error);
      }
    } else {
      DrawStatic(canvas, r, control.text, kind == SS_RIGHT ? 2 : kind == SS_CENTER ? 1 : 0);
    }
  } else if (is("ColorSwatch")) {
    DrawSwatch(canvas, r, control.handle);
  } else if (is("CustEdit")) {
    DrawEdit(canvas, r, control.text);
  } else if (is("SpinnerControl")) {
    DrawSpinner(canvas, r);
  }
  return true;
}

std::optional<Canvas> PanelPicture::Draw(std::span<const standin::MaterialEditor::RollupPage> pages,
                                         HINSTANCE module, std::string& error) {
  const standin::WindowSystem& ws = standin::WindowSystem::Instance();
  struct Placed {
    const standin::MaterialEditor::RollupPage& page;
    standin::Window window;
    RECT size;  // screen pixels
  };
  std::vector<Placed> placed;
  int width = 0, height = 0;
  for (const standin::MaterialEditor::RollupPage& page : pages) {
    const std::optional<standin::Window> w = ws.Find(page.window);
    RECT size{0, 0, w ? w->dialogRect.right - w->dialogRect.left : 0,
              w ? w->dialogRect.bottom - w->dialogRect.top : 0};
    if (!w || !MapDialogRect(page.window, &size)) break;
    placed.push_back({page, *w, size});
    width = std::max(width, static_cast<int>(size.right));
    height += TITLE_HEIGHT + static_cast<int>(size.bottom);
  }
  if (placed.empty() || placed.size() != pages.size()) {
    error = "the editor has no dialog page to draw";
    return std::nullopt;
  }
  Canvas canvas(width * scale, height * scale, FACE);
  int top = 0;
  for (const Placed& p : placed) {
    SizeFont(p.window.baseUnitX);
    DrawTitle(canvas, {0, top + 1, p.size.right, top + TITLE_HEIGHT - 1}, p.page.title);
    canvas.Fill(Scaled({0, top, width, top + 1}), EDITOR);
    canvas.Fill(Scaled({0, top + TITLE_HEIGHT - 1, p.size.right, top + TITLE_HEIGHT}), FACE);
    top += TITLE_HEIGHT;
    // The first control lies on top, as the window system stacks them: paint from the last.
    for (auto it = p.window.children.rbegin(); it != p.window.children.rend(); ++it) {
      const std::optional<standin::Window> control = ws.Find(*it);
      if (control && !DrawControl(canvas, *control, p.page.window, top, module, error)) {
        return std::nullopt;
      }
    }
    top += p.size.bottom;
  }
  return canvas;
}

}  // namespace lumatide_host
