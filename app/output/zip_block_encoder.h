#pragma once
// OpenEXR's ZIP blocks made on the thread that rendered their rows: the samples laid out as the
// file holds them, their bytes split and predicted as every OpenEXR reader undoes them, and
// deflated by libdeflate, which takes less than half of zlib's time for streams of the same
// size. One encoder a thread: it keeps its compressor and buffers from block to block.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/output/picture.h"

struct libdeflate_compressor;

namespace lumatide_host {

// A channel of the file and where its samples lie in a pixel.
struct ExrChannel {
  const char* name;
  std::size_t offset;  // of its float in a ColorA
};

class ZipBlockEncoder {
 public:
  // channels in the file's order (by name); level 1 (fastest) to 9 (smallest), libdeflate's;
  // half: 16-bit samples, each the nearest half, else 32-bit floats; width: pixels a row;
  // blockRows: the most rows a block has. Throws std::bad_alloc when memory runs out.
  ZipBlockEncoder(const std::vector<ExrChannel>& channels, bool half, int level, int width,
                  int blockRows);
  ZipBlockEncoder(const ZipBlockEncoder&) = delete;
  ZipBlockEncoder& operator=(const ZipBlockEncoder&) = delete;
  ~ZipBlockEncoder();

  // The bytes a block of count rows takes before compression (the most Encode gives).
  std::size_t BlockBytes(int count) const;
  // The block of count rows (at most blockRows) from first on, each rendered by rows into the
  // encoder's row, as its chunk's bytes into out, which holds BlockBytes(count): deflated, or
  // the samples as they are where deflating would not make them smaller, as OpenEXR stores
  // such a block. Returns how many bytes the chunk has.
  std::size_t Encode(const PixelRows& rows, int first, int count, std::uint8_t* out);

 private:
  // One rendered row as the file lays it out (channel by channel, each sample little-endian),
  // at offset bytes into the block, and split as ZIP splits the block's bytes: the even ones
  // to the first half, the odd ones to the second, each half in order.
  void Split(const ColorA* row, std::size_t offset, std::uint8_t* evens, std::uint8_t* odds) const;

  std::size_t channels;
  bool half;
  int width;
  std::vector<std::size_t> offsets;  // of each channel's float in a ColorA, in the file's order
  libdeflate_compressor* compressor = nullptr;
  std::vector<ColorA> row;
  // The block split, then predicted: written in full before they are read, never cleared.
  std::unique_ptr<std::uint8_t[]> split, predicted;
};

}  // namespace lumatide_host
