/*
 * Packs float pixels into PNG samples as WritePng asks for blocks of rows. The rows function finds
 * the band that holds each row, splits a block where it crosses a band's edge, and packs the rows
 * of each piece on several threads. The band last fetched is remembered between calls, so one that
 * spans several blocks is asked for once; this needs the blocks to come from the top in order, one
 * call at a time.
 */
#include "app/output/png_image_writer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "app/output/frame_buffer_samples.h"
#include "standin/images/parallel_rows.h"
#include "standin/images/png_writer.h"

namespace lumatide_host {

namespace {
static_assert(sizeof(ColorA) == 4 * sizeof(float), "a pixel is its four channels");

// A row of width pixels as the PNG of options stores them (see PictureOptions), packed: a byte
// a sample, or two with the high one first.
void PackedRowOf(const ColorA* p, int width, const PictureOptions& options, std::uint8_t* out) {
  const int bits = options.depth;
  const bool srgb = options.srgb;
  if (options.channel == standin::RenderChannel::COLOR && !srgb) {
    // Every channel alike, alpha too: the vector unit's.
    PackFrameBufferChannels(&p->r, 4 * static_cast<std::size_t>(width), bits, out);
    return;
  }
  // At 16 bits 0x1234 goes out as 0x12, 0x34; at 8 bits only the low byte is written.
  const auto put = [&](std::uint16_t sample) {
    if (bits == 16) *out++ = static_cast<std::uint8_t>(sample >> 8);
    *out++ = static_cast<std::uint8_t>(sample & 0xFF);
  };
  for (int x = 0; x < width; ++x, ++p) {
    switch (options.channel) {
      case standin::RenderChannel::COLOR:
        for (float c : {p->r, p->g, p->b}) put(FrameBufferChannel(c, bits, srgb));
        put(FrameBufferChannel(p->a, bits));  // alpha is coverage, never encoded
        break;
      case standin::RenderChannel::MONO:
        put(FrameBufferChannel(p->r, bits, srgb));
        break;
      case standin::RenderChannel::BUMP: {
        // b is 1, or less where BumpGradient shortened the vector, so (-r, -g, b) has the normal's
        // direction either way. A gradient of (0.75, 0, 1) has length 1.25 and gives the normal
        // (-0.6, 0, 0.8), stored as 0.2, 0.5, 0.9.
        const double nx = -p->r, ny = -p->g, nz = p->b;
        const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
        for (double n : {nx / length, ny / length, nz / length}) {
          put(FrameBufferChannel(static_cast<float>(0.5 + 0.5 * n), bits));
        }
        break;
      }
    }
  }
}
}  // namespace

bool WritePngImage(const std::string& path, const PictureOptions& options, int width,
                   int height, int threads, const PixelBands& pixels, std::string& error) {
  // Color and depth must match what PackedRowOf writes, 4, 1 or 3 samples a pixel, because
  // rowBytes comes from this layout and places every row.
  const standin::PngColor color =
      options.channel == standin::RenderChannel::COLOR  ? standin::PngColor::RGBA
      : options.channel == standin::RenderChannel::MONO ? standin::PngColor::GRAY
                                                        : standin::PngColor::RGB;
  const standin::PngDepth depth =
      options.depth == 16 ? standin::PngDepth::BITS_16 : standin::PngDepth::BITS_8;
  const standin::PngLayout layout{width, height, depth, color, options.pngLevel, threads};
  const std::size_t rowBytes = layout.RowBytes();
  // No band has number -1, so the first row always fetches one.
  int held = -1;
  const ColorA* band = nullptr;
  // Each block's rows packed straight from the bands, on every thread.
  const auto rows = [&](int first, int count, std::uint8_t* out) {
    for (int y = first; y < first + count;) {
      if (y / pixels.rows != held) {
        held = y / pixels.rows;
        band = pixels.band(held);
      }
      const int bandFirst = held * pixels.rows;
      // With bands of 100 rows, a block of rows 90 to 109 is packed as 90 to 99 from band 0, then
      // 100 to 109 from band 1.
      const int end = std::min(first + count, bandFirst + pixels.rows);
      // Each row has its own stretch of out, so the threads do not collide. All rows of this piece
      // must be packed before the loop goes on, since fetching the next band ends the life of this
      // one's pixels.
      standin::ParallelRows(threads, y, end, [&](int r) {
        PackedRowOf(band + static_cast<std::size_t>(r - bandFirst) * static_cast<std::size_t>(width),
                    width, options, out + rowBytes * static_cast<std::size_t>(r - first));
      });
      y = end;
    }
  };
  standin::PngWriteResult written = standin::WritePng(path, layout, standin::PngRowBlocks(rows));
  error = std::move(written.error);
  return written.ok;
}

}  // namespace lumatide_host
