/*
 * Holds the pixels in one array, row after row. PutPixels and GetPixels both go through Clip,
 * which cuts a requested run down to the part inside the bitmap, so the copies need no bounds
 * checks of their own.
 */
#include "standin/images/bitmap16.h"

#include <algorithm>
#include <cstdint>

namespace standin {

// pixels is sized from the clamped members, which are declared before it and so set first.
Bitmap16::Bitmap16(int w, int h)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

Bitmap16::Span Bitmap16::Clip(int x, int y, int count) const {
  if (y < 0 || y >= height || count <= 0) return {};
  // 64-bit, so that x + count cannot overflow.
  const std::int64_t begin = std::max<std::int64_t>(x, 0);
  const std::int64_t end = std::min<std::int64_t>(std::int64_t{x} + count, width);
  if (begin >= end) return {};
  // With width 10, x = -3 and count = 5 give begin 0 and end 2, so first is 3 and count 2.
  return {static_cast<int>(begin - x), static_cast<int>(end - begin),
          static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
              static_cast<std::size_t>(begin)};
}

int Bitmap16::PutPixels(int x, int y, int count, const BMM_Color_64* source) {
  if (!source) return 0;
  const Span s = Clip(x, y, count);
  std::copy_n(source + s.first, s.count, pixels.begin() + static_cast<std::ptrdiff_t>(s.offset));
  return s.count;
}

int Bitmap16::GetPixels(int x, int y, int count, BMM_Color_64* target) {
  if (!target) return 0;
  const Span s = Clip(x, y, count);
  std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(s.offset), s.count, target + s.first);
  return s.count;
}

PngWriteResult Bitmap16::WritePng(const std::string& path) const {
  return WritePng16(path, width, height, pixels.data());
}

}  // namespace standin
