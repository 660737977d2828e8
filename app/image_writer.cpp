/*
 * Turns rendered float pixels into a PNG or EXR file. The picture comes in bands of rows: for PNG
 * each band is converted to integer samples on several threads and then handed out row by row,
 * while EXR gets the float bands themselves. Bump pictures are expected to have been through
 * BumpGradient first, as the PNG path builds normals from those gradients.
 */
#include "app/image_writer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "app/exr_writer.h"
#include "app/output_path.h"
#include "app/srgb.h"
#include "host/float_convert.h"
#include "standin/parallel_rows.h"
#include "standin/png_writer.h"
#include "standin/printable_text.h"
#include "standin/replacing_file.h"

namespace {
// A row of width pixels as the PNG of options stores them (see PictureOptions).
void SamplesOf(const ColorA* p, int width, const PictureOptions& options, std::uint16_t* samples) {
  const int bits = options.depth;
  const bool srgb = options.srgb;
  for (int x = 0; x < width; ++x, ++p) {
    switch (options.channel) {
      case RenderChannel::COLOR:
        for (float c : {p->r, p->g, p->b}) *samples++ = FrameBufferChannel(c, bits, srgb);
        *samples++ = FrameBufferChannel(p->a, bits);  // alpha is coverage, never encoded
        break;
      case RenderChannel::MONO:
        *samples++ = FrameBufferChannel(p->r, bits, srgb);
        break;
      case RenderChannel::BUMP: {
        // The normal is (-r, -g, 1) made unit length, then moved from -1..1 to 0..1. A gradient of
        // (1, 0) gives about (-0.71, 0, 0.71), stored in 8 bits as 37, 128, 218.
        const double nx = -p->r, ny = -p->g, length = std::sqrt(nx * nx + ny * ny + 1.0);
        for (double n : {nx / length, ny / length, 1.0 / length}) {
          *samples++ = FrameBufferChannel(static_cast<float>(0.5 + 0.5 * n), bits);
        }
        break;
      }
    }
  }
}
}  // namespace

// Goes by the extension alone; format is left as it was when the result is false.
bool ImageFormatOf(const std::string& path, ImageFormat& format) {
  const std::string ext = ExtensionOf(path);
  if (ext == ".png") {
    format = ImageFormat::PNG;
  } else if (ext == ".exr") {
    format = ImageFormat::EXR;
  } else {
    return false;
  }
  return true;
}

std::uint16_t FrameBufferChannel(float c, int bits, bool srgb) {
  // Written as a negated comparison so that a NaN, which fails every comparison, also ends as 0.
  if (!(c > 0.0f)) return 0;  // below zero, or not a number
  if (c > 1.0f) c = 1.0f;
  const double encoded = srgb ? LinearToSrgb(c) : static_cast<double>(c);
  std::int64_t n = 0;
  TruncateToInt64(encoded * ((1 << bits) - 1) + 0.5, n);  // in range after the clamp
  return static_cast<std::uint16_t>(n);
}

void BumpGradient(ColorA* pixels, std::size_t count, const PictureOptions& options) {
  // Flipping the sign of the vertical gradient flips the normal's y.
  const float sy = options.normalYDown ? -options.bumpScale : options.bumpScale;
  for (ColorA* p = pixels; p != pixels + count; ++p) {
    *p = {p->r * options.bumpScale, p->g * sy, 1.0f, 1.0f};
  }
}

bool WriteImage(const std::string& path, ImageFormat format, const PictureOptions& options,
                int width, int height, int threads, const PixelBands& pixels,
                std::string& error) {
  if (width <= 0 || height <= 0 || pixels.rows <= 0 || !pixels.band) {
    error = "cannot write " + QuotedName(path) + ": the picture is empty";
    return false;
  }
  if (format == ImageFormat::PNG) {
    const PngColor color = options.channel == RenderChannel::COLOR  ? PngColor::RGBA
                           : options.channel == RenderChannel::MONO ? PngColor::GRAY
                                                                    : PngColor::RGB;
    const PngDepth depth = options.depth == 16 ? PngDepth::BITS_16 : PngDepth::BITS_8;
    // The color's value serves as the samples per pixel, so it must match what SamplesOf writes:
    // 4, 1 or 3.
    const std::size_t perRow = static_cast<std::size_t>(width) * static_cast<int>(color);
    // The band at hand as PNG samples, converted on every thread as it comes.
    std::vector<std::uint16_t> converted;
    try {
      converted.resize(perRow * static_cast<std::size_t>(pixels.rows));
    } catch (const std::bad_alloc&) {
      error = "cannot write " + QuotedName(path) + ": not enough memory for its samples";
      return false;
    }
    // The number of the band now in converted; -1 makes the first row load one.
    int held = -1;
    const auto rows = [&](int y, std::uint16_t* samples) {
      // With 32 rows a band, row 70 is row 6 of band 2. In a picture 100 high, band 3 has only 4
      // rows, hence the min below. Rows asked for in order convert each band once.
      if (y / pixels.rows != held) {
        held = y / pixels.rows;
        const ColorA* band = pixels.band(held);
        ParallelRows(threads, 0, std::min(pixels.rows, height - held * pixels.rows), [&](int r) {
          SamplesOf(band + static_cast<std::size_t>(r) * static_cast<std::size_t>(width), width,
                    options, converted.data() + perRow * static_cast<std::size_t>(r));
        });
      }
      std::copy_n(converted.data() + perRow * static_cast<std::size_t>(y % pixels.rows), perRow,
                  samples);
    };
    PngWriteResult written =
        WritePng(path, {width, height, depth, color, options.pngLevel, threads}, rows);
    error = std::move(written.error);
    return written.ok;
  }
  ReplacingFile file(path);
  // The order matters: Commit is reached only when opening and writing have both succeeded.
  return file.Open(error) && WriteExr(file, path, options, width, height, pixels, error) &&
         file.Commit(error);
}
