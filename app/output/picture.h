#pragma once
// What a rendered picture is on its way to a file: its format, what its file holds, and its
// pixels a band of rows at a time. Every image writer takes these.
#include <functional>

#include "host/values.h"
#include "standin/images/plane_renderer.h"
#include "standin/images/png_writer.h"

namespace lumatide_host {

enum class ImageFormat {
  PNG,  // 8 or 16 bits a sample, each as a frame buffer holds it (FrameBufferChannel)
  EXR,  // 32-bit or 16-bit float, the values exactly as given (to the half's rounding), unclamped
};

// ZIP: blocks of 16 rows; ZIPS: of one row, each deflated on its own.
enum class ExrCompression { NONE, ZIP, ZIPS, PIZ, DWAA };

// libdeflate's level for ZIP and ZIPS: its fastest, a sixth less CPU than 4 for color pictures
// of the texture at most 2% larger (the README's table of levels).
constexpr int DEFAULT_ZIP_LEVEL = 1;

// What a rendered picture becomes in its file.
//   COLOR: PNG RGBA, EXR R, G, B, A.
//   MONO:  PNG gray, EXR Y.
//   BUMP:  the pixels hold the surface gradient (gx, gy) as the file gives it (BumpGradient):
//          EXR R = gx, G = gy, B = 1; PNG RGB, the tangent-space normal
//          normalize(-gx, -gy, 1) with each component n stored as 0.5 + 0.5 n.
struct PictureOptions {
  standin::RenderChannel channel = standin::RenderChannel::COLOR;
  float bumpScale = 1.0f;
  // MONO and BUMP: the height rangeLow becomes 0 and rangeHigh 1 (rangeLow below rangeHigh),
  // so that a height leaving [0, 1] keeps its detail in a PNG; the bump is that height's.
  bool remap = false;
  float rangeLow = 0.0f, rangeHigh = 1.0f;
  bool normalYDown = false;  // BUMP: the picture's y axis points down, as some tools expect
  int depth = 8;             // PNG: 8 or 16 bits a sample
  bool srgb = false;         // PNG, COLOR and MONO: linear values sRGB-encoded
  bool half = false;         // EXR: 16-bit float channels
  ExrCompression compression = ExrCompression::ZIP;
  int zipLevel = DEFAULT_ZIP_LEVEL;  // EXR, ZIP and ZIPS: libdeflate's level, 1 to 9
  int pngLevel = standin::DEFAULT_PNG_LEVEL;  // PNG: zlib's level, 0 to 9
};

// A picture's pixels a band of rows at a time, top first: band(k) gives rows k * rows on, rows
// of them (fewer in the last band), width pixels a row. The writer asks for each band once,
// in order, on its own thread; a band stays valid until it asks for the next.
struct PixelBands {
  int rows = 0;
  std::function<const ColorA*(int band)> band;
};

// A picture's rows rendered where a writer asks for them: rows(first, count, out) fills out with
// count rows from row first on, width pixels a row, on the calling thread. Many threads may
// call it at once, each for rows of its own.
using PixelRows = std::function<void(int first, int count, ColorA* out)>;

}  // namespace lumatide_host
