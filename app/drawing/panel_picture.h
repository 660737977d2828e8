#pragma once
// The rollup pages of the material editor drawn as the editor shows them, one under another,
// from the live window tree: each page's title bar, then each control by its window class,
// style, text and rectangle, the swatches in their colors and the bitmaps from the module
// that holds the pages.
#include <optional>
#include <span>
#include <string>

#include "app/drawing/canvas.h"
#include "app/drawing/font_face.h"
#include "host/winapi.h"
#include "standin/editor/material_editor.h"
#include "standin/windowing/window_system.h"

namespace lumatide_host {

class PanelPicture {
 public:
  // scale: picture pixels per screen pixel. The font is sized here to the page's own font.
  PanelPicture(FontFace& font, int scale);

  // The pages in their order, each under its title, or none with a one-line error (no page,
  // a page that is gone, a bitmap that the module lacks or that cannot be decoded).
  std::optional<Canvas> Draw(std::span<const standin::MaterialEditor::RollupPage> pages,
                             HINSTANCE module, std::string& error);

 private:
  struct Edge {
    Rgb topLeft, bottomRight;
  };

  PixelRect Scaled(const RECT& r) const;
  void SizeFont(int baseUnitX);
  // One line of screen pixels along each side of r, inset lines deep.
  void Frame(Canvas& canvas, const RECT& r, Edge edge, int inset) const;
  void Raised(Canvas& canvas, const RECT& r) const;
  void Sunken(Canvas& canvas, const RECT& r) const;
  // Text with its line's top at y (picture pixels), placed within box by align (0 left,
  // 1 centred, 2 right). Text wider than the box is narrowed a little, then shortened.
  void Text(Canvas& canvas, const std::string& text, const PixelRect& box, int y, int align);

  // top: where the page's client area starts, in screen pixels.
  bool DrawControl(Canvas& canvas, const standin::Window& control, HWND page, int top,
                   HINSTANCE module, std::string& error);
  void DrawGroupBox(Canvas& canvas, const RECT& r, const std::string& text);
  void DrawButton(Canvas& canvas, const RECT& r, const std::string& text);
  void DrawStatic(Canvas& canvas, const RECT& r, const std::string& text, int align);
  bool DrawBitmap(Canvas& canvas, const RECT& r, int id, HINSTANCE module, std::string& error);
  void DrawSwatch(Canvas& canvas, const RECT& r, HWND control) const;
  void DrawEdit(Canvas& canvas, const RECT& r, const std::string& text);
  void DrawSpinner(Canvas& canvas, const RECT& r) const;
  void DrawTitle(Canvas& canvas, const RECT& r, const std::string& title);

  FontFace& font;
  int scale;
  int emWidth = 0, emHeight = 0;  // the font's size for the page
};

}  // namespace lumatide_host
