#pragma once
// Text drawn through FreeType from a font file, anti-aliased, onto a canvas.
#include <string>
#include <string_view>

#include "app/drawing/canvas.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace lumatide_host {

class FontFace {
 public:
  FontFace() = default;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace();

  // Opens the font file; false with a one-line error naming it.
  bool Open(const std::string& path, std::string& error);
  // The em in pixels; a width other than the height condenses or widens the face.
  bool SetPixelSize(int emWidth, int emHeight);

  // Of the size set: pixels from the top of a line to its baseline, and between baselines.
  int Ascender() const;
  int LineHeight() const;
  // The advance of text (UTF-8) in pixels.
  int Measure(std::string_view text);
  // Draws text with its baseline at y, starting at x; only pixels inside clip change.
  void Draw(Canvas& canvas, int x, int y, std::string_view text, Rgb color,
            const PixelRect& clip);

 private:
  FT_LibraryRec_* library = nullptr;
  FT_FaceRec_* face = nullptr;
};

}  // namespace lumatide_host
