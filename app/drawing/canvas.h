#pragma once
// A picture being drawn: 8-bit RGB pixels, rows top first, written out as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace lumatide_host {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// A rectangle of pixels: left and top inside, right and bottom just outside.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

class Canvas {
 public:
  Canvas(int width, int height, Rgb background);

  int Width() const { return width; }
  int Height() const { return height; }
  Rgb At(int x, int y) const;

  // Drawing outside the canvas, or outside clip where one is given, does nothing.
  void Fill(const PixelRect& r, Rgb color);
  // Mixes color into the pixel by coverage, 0 (none) to 255 (all).
  void Blend(int x, int y, Rgb color, int coverage, const PixelRect& clip);

  // Writes the picture as an 8-bit RGB PNG to a new file beside path and renames it over path
  // once complete. False with a one-line error; path is then left as it was.
  bool WritePng(const std::string& path, std::string& error) const;

 private:
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

  int width, height;
  std::vector<std::uint8_t> pixels;  // r, g, b per pixel
};

}  // namespace lumatide_host
