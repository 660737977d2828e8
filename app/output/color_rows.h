#pragma once
// A picture of the host's colors as the rows of an 8-bit RGB PNG, each channel as a frame
// buffer stores it (FrameBufferChannel), alpha left out.
#include <cstddef>
#include <cstdint>

#include "app/output/frame_buffer_samples.h"
#include "host/values.h"
#include "standin/images/png_layout.h"

namespace lumatide_host {

// pixels: width values a row, rows top first; they must outlive the source. srgb: encode the
// linear values as sRGB, for a picture to look at.
inline standin::PngRowSource ColorRows(const ColorA* pixels, int width, bool srgb) {
  return [pixels, width, srgb](int y, std::uint16_t* samples) {
    const ColorA* p = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x, ++p) {
      *samples++ = FrameBufferChannel(p->r, 8, srgb);
      *samples++ = FrameBufferChannel(p->g, 8, srgb);
      *samples++ = FrameBufferChannel(p->b, 8, srgb);
    }
  };
}

}  // namespace lumatide_host
