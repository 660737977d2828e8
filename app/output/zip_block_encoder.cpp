/*
 * Makes one compressed block at a time: Encode has each row rendered, Split deals its bytes into
 * two halves, PredictZipBytes prepares them and libdeflate compresses the result. The buffers are
 * sized once for blockRows rows and overwritten by each block, so a block must not have more rows
 * than that, and an encoder serves one thread at a time.
 */
#include "app/output/zip_block_encoder.h"

#include <Imath/half.h>
#include <libdeflate.h>

#include <bit>
#include <cstring>
#include <new>

#include "app/output/zip_split.h"

namespace lumatide_host {

static_assert(std::endian::native == std::endian::little,
              "OpenEXR's samples are little-endian, as this machine's");

ZipBlockEncoder::ZipBlockEncoder(const std::vector<ExrChannel>& channels, bool half, int level,
                                 int width, int blockRows)
    : channels(channels.size()),
      half(half),
      width(width),
      row(static_cast<std::size_t>(width)),
      split(std::make_unique_for_overwrite<std::uint8_t[]>(BlockBytes(blockRows))),
      predicted(std::make_unique_for_overwrite<std::uint8_t[]>(BlockBytes(blockRows))) {
  // Here channels is the parameter; the member of that name holds only their number.
  for (const ExrChannel& c : channels) offsets.push_back(c.offset);
  compressor = libdeflate_alloc_compressor(level);
  // The destructor does not run after this throw, but there is no compressor to free and the
  // buffers release themselves.
  if (!compressor) throw std::bad_alloc();
}

ZipBlockEncoder::~ZipBlockEncoder() { libdeflate_free_compressor(compressor); }

// 16 rows of 100 pixels with 4 half channels take 12800 bytes. The result is always even, so a
// block splits into equal halves.
std::size_t ZipBlockEncoder::BlockBytes(int count) const {
  return static_cast<std::size_t>(count) * static_cast<std::size_t>(width) * channels *
         (half ? sizeof(Imath::half) : sizeof(float));
}

void ZipBlockEncoder::Split(const ColorA* pixels, std::size_t offset, std::uint8_t* evens,
                            std::uint8_t* odds) const {
  if (!half) {
    SplitFloatRow(pixels, width, offsets.data(), static_cast<int>(offsets.size()), offset / 2,
                  evens, odds);
    return;
  }
  // A sample's two bytes lie at an even offset: one to each half.
  std::size_t at = offset / 2;
  for (const std::size_t channel : offsets) {
    const char* sample = reinterpret_cast<const char*>(pixels) + channel;
    for (int x = 0; x < width; ++x, sample += sizeof(ColorA), ++at) {
      float value;
      std::memcpy(&value, sample, sizeof value);
      // 1.0 has the half bits 0x3C00, so 0x00 goes to evens and 0x3C to odds.
      const std::uint16_t bits = Imath::half(value).bits();
      evens[at] = static_cast<std::uint8_t>(bits);
      odds[at] = static_cast<std::uint8_t>(bits >> 8);
    }
  }
}

std::size_t ZipBlockEncoder::Encode(const PixelRows& rows, int first, int count,
                                    std::uint8_t* out) {
  const std::size_t size = BlockBytes(count), rowBytes = BlockBytes(1);
  std::uint8_t* const evens = split.get();
  // Placed by this block's size, not the buffer's, so that in a short last block the halves still
  // adjoin and can be predicted as one run.
  std::uint8_t* const odds = evens + size / 2;
  for (int y = 0; y < count; ++y) {
    rows(first + y, 1, row.data());
    Split(row.data(), rowBytes * static_cast<std::size_t>(y), evens, odds);
  }
  // Predicted into a buffer of its own, which leaves the split bytes intact for storing the block
  // uncompressed below.
  PredictZipBytes(evens, size, predicted.get());
  // A stream no smaller than the samples is not kept: readers take a block of the samples'
  // own size as stored, and so it is, the halves joined again.
  const std::size_t deflated =
      libdeflate_zlib_compress(compressor, predicted.get(), size, out, size - 1);
  // libdeflate returns 0 when the stream does not fit in the size - 1 bytes it was given.
  if (deflated > 0) return deflated;
  for (std::size_t i = 0; i < size / 2; ++i) {
    out[2 * i] = evens[i];
    out[2 * i + 1] = odds[i];
  }
  return size;
}

}  // namespace lumatide_host
