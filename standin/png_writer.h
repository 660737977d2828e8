#pragma once
// PNG files: gray, RGB or RGBA, 8 or 16 bits a sample, rows top first. The
// picture goes to a new file beside the target that is renamed over it once complete, so a
// failed write leaves no partial file.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/bitmap.h"

struct PngWriteResult {
  bool ok = false;
  std::string error;  // one line saying what failed, when not ok
};

// zlib's own default level of compression.
constexpr int DEFAULT_PNG_LEVEL = 6;

// A picture whose rows take at most this many bytes is compressed as one stream, by libpng
// alone, as it always was. A larger one, and every one where the build has no libpng
// (Windows), is filtered and compressed in pieces of about PNG_PIECE_BYTES of rows on several
// threads, at most PNG_PIECES_IN_FLIGHT pieces at once; its bytes are the same whatever the
// number of threads.
constexpr std::size_t PNG_ONE_STREAM_BYTES = std::size_t{4} << 20;
constexpr std::size_t PNG_PIECE_BYTES = std::size_t{1} << 20;
constexpr int PNG_PIECES_IN_FLIGHT = 24;
// The rows of at most this many pieces, one a thread, are asked of the source at once: enough
// for a source that makes rows on threads of its own to share out.
constexpr int PNG_PIECES_PER_BLOCK = 8;

enum class PngDepth { BITS_8 = 8, BITS_16 = 16 };

// The samples of a pixel, by their count.
enum class PngColor { GRAY = 1, RGB = 3, RGBA = 4 };

struct PngLayout {
  int width = 0, height = 0;
  PngDepth depth = PngDepth::BITS_8;
  PngColor color = PngColor::RGB;
  int level = DEFAULT_PNG_LEVEL;  // zlib's: 0 stores, 1 is fastest, 9 smallest
  int threads = 1;                // that compress the pieces of a large picture
  // One filter (Sub) for every row instead of the best of five: for pictures sent at once,
  // where time counts more than size.
  bool quick = false;

  int Channels() const { return static_cast<int>(color); }
  // The bytes of a pixel, and of a row, as PNG stores them.
  std::size_t PixelBytes() const {
    return static_cast<std::size_t>(Channels()) * (depth == PngDepth::BITS_16 ? 2 : 1);
  }
  std::size_t RowBytes() const { return static_cast<std::size_t>(width) * PixelBytes(); }
};

// Fills samples with row y: width pixels of Channels() samples each, each below 2^depth. It is
// called once a row, top first, on the caller's thread, and must not throw.
using PngRowSource = std::function<void(int y, std::uint16_t* samples)>;

HOST_API PngWriteResult WritePng(const std::string& path, const PngLayout& layout,
                                 const PngRowSource& rows);

// Fills out with count rows from row first on, one after another, each as PNG stores it:
// RowBytes() bytes, one a sample or, at 16 bits, two with the high one first. It is called on
// the caller's thread for the rows top first, in blocks of the writer's choosing, and must not
// throw. The form for sources that can make many rows at once, on threads of their own.
using PngRowBlocks = std::function<void(int first, int count, std::uint8_t* out)>;

HOST_API PngWriteResult WritePng(const std::string& path, const PngLayout& layout,
                                 const PngRowBlocks& rows);

// The same PNG into memory, on the caller's thread (as libpng's one stream where the build has
// libpng), for pictures that are sent rather than stored. bytes holds the file's bytes when ok, nothing otherwise.
HOST_API PngWriteResult EncodePng(const PngLayout& layout, const PngRowSource& rows,
                                  std::vector<std::uint8_t>& bytes);

// The host's 64-bit pixels, width x height of them rows top first, as a 16-bit RGBA PNG.
HOST_API PngWriteResult WritePng16(const std::string& path, int width, int height,
                                   const BMM_Color_64* pixels);
