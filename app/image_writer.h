#pragma once
// Rendered pictures to files: PNG for viewing, OpenEXR for the exact values.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "host/values.h"
#include "standin/png_writer.h"
#include "standin/renderer.h"

enum class ImageFormat {
  PNG,  // 8 or 16 bits a sample, each as a frame buffer holds it (FrameBufferChannel)
  EXR,  // 32-bit or 16-bit float, the values exactly as given (to the half's rounding), unclamped
};

enum class ExrCompression { NONE, ZIP, PIZ, DWAA };

// OpenEXR's own level for ZIP, so the default render's bytes stay as they were.
constexpr int DEFAULT_ZIP_LEVEL = 4;

// What a rendered picture becomes in its file.
//   COLOR: PNG RGBA, EXR R, G, B, A.
//   MONO:  PNG gray, EXR Y.
//   BUMP:  the pixels hold the surface gradient (gx, gy) as the file gives it (BumpGradient):
//          EXR R = gx, G = gy, B = 1; PNG RGB, the tangent-space normal
//          normalize(-gx, -gy, 1) with each component n stored as 0.5 + 0.5 n.
struct PictureOptions {
  RenderChannel channel = RenderChannel::COLOR;
  float bumpScale = 1.0f;
  bool normalYDown = false;  // BUMP: the picture's y axis points down, as some tools expect
  int depth = 8;             // PNG: 8 or 16 bits a sample
  bool srgb = false;         // PNG, COLOR and MONO: linear values sRGB-encoded
  bool half = false;         // EXR: 16-bit float channels
  ExrCompression compression = ExrCompression::ZIP;
  int zipLevel = DEFAULT_ZIP_LEVEL;  // EXR, ZIP: zlib's level, 1 to 9
  int pngLevel = DEFAULT_PNG_LEVEL;  // PNG: zlib's level, 0 to 9
};

// The renderer's bump vectors (x, y, z) become, in place, the gradient the file holds: x and y
// scaled by bumpScale, y negated when the picture's y axis points down, and 1 in place of z.
void BumpGradient(ColorA* pixels, std::size_t count, const PictureOptions& options);

// The format of path's extension, .png or .exr in any case; false if it has neither.
bool ImageFormatOf(const std::string& path, ImageFormat& format);

// One channel as a frame buffer stores it: clamped into [0, 1] (not a number counts as 0),
// then floor(c * (2^bits - 1) + 0.5) in double precision, so 0.5 gives 128 of 8 bits and 1
// gives 255. With srgb the clamped value is sRGB-encoded first.
std::uint16_t FrameBufferChannel(float c, int bits = 8, bool srgb = false);

// A picture's pixels a band of rows at a time, top first: band(k) gives rows k * rows on, rows
// of them (fewer in the last band), width pixels a row. The writer asks for each band once,
// in order, on its own thread; a band stays valid until it asks for the next.
struct PixelBands {
  int rows = 0;
  std::function<const ColorA*(int band)> band;
};

// Writes width x height pixels to a new file beside path, each band as it comes, and renames
// it over path once complete; a large PNG is compressed on threads threads. False with a
// one-line error; path is then left as it was.
bool WriteImage(const std::string& path, ImageFormat format, const PictureOptions& options,
                int width, int height, int threads, const PixelBands& pixels,
                std::string& error);

// Threads OpenEXR compresses blocks on, for every later write; 1 compresses on the caller's.
void SetWriterThreads(int threads);
