#pragma once
// A PNG picture's shape as its writers and encoders share it: size, samples, level, threads,
// and the rows it is made of, asked of a source a row or a block of rows at a time.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace standin {

// zlib's own default level of compression.
constexpr int DEFAULT_PNG_LEVEL = 6;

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

// Fills out with count rows from row first on, one after another, each as PNG stores it:
// RowBytes() bytes, one a sample or, at 16 bits, two with the high one first. It is called on
// the caller's thread for the rows top first, in blocks of the writer's choosing, and must not
// throw. The form for sources that can make many rows at once, on threads of their own.
using PngRowBlocks = std::function<void(int first, int count, std::uint8_t* out)>;

}  // namespace standin
