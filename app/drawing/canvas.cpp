/*
 * Draws into one block of RGB bytes, three per pixel and row after row, and writes it out as a
 * PNG. Fill and Blend cut their work to the canvas, so callers may pass coordinates that lie
 * partly or wholly outside it.
 */
#include "app/drawing/canvas.h"

#include <algorithm>
#include <utility>

#include "standin/images/png_writer.h"

namespace lumatide_host {

// Negative sizes become 0. The buffer is sized from the clamped members, not from the arguments,
// which works because width and height are declared before pixels.
Canvas::Canvas(int w, int h, Rgb background)
    : width(std::max(w, 0)), height(std::max(h, 0)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
  Fill({0, 0, width, height}, background);
}

// Outside the canvas the answer is black, which cannot be told from a black pixel.
Rgb Canvas::At(int x, int y) const {
  if (!Inside(x, y)) return {};
  const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
  return {p[0], p[1], p[2]};
}

void Canvas::Fill(const PixelRect& r, Rgb color) {
  // A rectangle from -5 to 3 paints columns 0 to 2; one that is empty after clipping paints
  // nothing.
  const int left = std::max(r.left, 0), right = std::min(r.right, width);
  const int top = std::max(r.top, 0), bottom = std::min(r.bottom, height);
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + left) * 3];
    for (int x = left; x < right; ++x) {
      *p++ = color.r;
      *p++ = color.g;
      *p++ = color.b;
    }
  }
}

void Canvas::Blend(int x, int y, Rgb color, int coverage, const PixelRect& clip) {
  if (!Inside(x, y) || x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) {
    return;
  }
  const int a = std::clamp(coverage, 0, 255);
  std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
  // Adding 127 rounds the division to the nearest value: 200 over 100 at coverage 64 gives 32027 /
  // 255 = 125. Coverage 0 keeps the old value exactly and 255 gives the new one.
  for (std::uint8_t channel : {color.r, color.g, color.b}) {
    *p = static_cast<std::uint8_t>((channel * a + *p * (255 - a) + 127) / 255);
    ++p;
  }
}

bool Canvas::WritePng(const std::string& path, std::string& error) const {
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  const auto rows = [&](int y, std::uint16_t* samples) {
    const std::uint8_t* row = &pixels[stride * static_cast<std::size_t>(y)];
    // The writer takes 16-bit samples even at 8-bit depth, so each byte is widened into one sample
    // with its value unchanged.
    std::copy_n(row, stride, samples);
  };
  standin::PngWriteResult written = standin::WritePng(
      path, {width, height, standin::PngDepth::BITS_8, standin::PngColor::RGB}, rows);
  error = std::move(written.error);
  return written.ok;
}

}  // namespace lumatide_host
