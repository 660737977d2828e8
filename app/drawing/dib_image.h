#pragma once
// A device-independent bitmap as a module's bitmap resource holds it (an info header, a
// palette, the pixel rows), decoded into RGB pixels, rows top first.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/drawing/canvas.h"
#include "host/winapi.h"

namespace lumatide_host {

class DibImage {
 public:
  // The form the plug-in's bitmaps take: uncompressed, 8 bits a pixel with a palette of up to
  // 256 colors, rows bottom-up. False with a one-line error for any other form or for bytes
  // that end early. Palette indices beyond the palette show black.
  bool Decode(std::span<const std::uint8_t> bytes, std::string& error);
  // Bitmap resource id of module, decoded as above; false with a one-line error naming it.
  bool Load(HINSTANCE module, int id, std::string& error);

  int Width() const { return width; }
  int Height() const { return height; }
  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

 private:
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
};

}  // namespace lumatide_host
