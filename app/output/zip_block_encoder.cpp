#include "app/output/zip_block_encoder.h"

#include <Imath/half.h>
#include <libdeflate.h>

#include <bit>
#include <cstring>
#include <new>

namespace lumatide_host {

static_assert(std::endian::native == std::endian::little,
              "OpenEXR's samples are little-endian, as this machine's");

ZipBlockEncoder::ZipBlockEncoder(const std::vector<ExrChannel>& channels, bool half, int level,
                                 int width, int blockRows)
    : channels(channels),
      half(half),
      width(width),
      row(static_cast<std::size_t>(width)),
      split(std::make_unique_for_overwrite<std::uint8_t[]>(BlockBytes(blockRows))),
      predicted(std::make_unique_for_overwrite<std::uint8_t[]>(BlockBytes(blockRows))) {
  compressor = libdeflate_alloc_compressor(level);
  if (!compressor) throw std::bad_alloc();
}

ZipBlockEncoder::~ZipBlockEncoder() { libdeflate_free_compressor(compressor); }

std::size_t ZipBlockEncoder::BlockBytes(int count) const {
  return static_cast<std::size_t>(count) * static_cast<std::size_t>(width) * channels.size() *
         (half ? sizeof(Imath::half) : sizeof(float));
}

void ZipBlockEncoder::Split(const ColorA* pixels, std::size_t offset, std::uint8_t* evens,
                            std::uint8_t* odds) const {
  // A sample's bytes lie at an even offset, its two (or four) bytes split one (two) to a half.
  std::size_t at = offset / 2;
  for (const ExrChannel& c : channels) {
    const char* sample = reinterpret_cast<const char*>(pixels) + c.offset;
    if (half) {
      for (int x = 0; x < width; ++x, sample += sizeof(ColorA), ++at) {
        float value;
        std::memcpy(&value, sample, sizeof value);
        const std::uint16_t bits = Imath::half(value).bits();
        evens[at] = static_cast<std::uint8_t>(bits);
        odds[at] = static_cast<std::uint8_t>(bits >> 8);
      }
    } else {
      for (int x = 0; x < width; ++x, sample += sizeof(ColorA), at += 2) {
        std::uint32_t bits;
        std::memcpy(&bits, sample, sizeof bits);
        const auto low = static_cast<std::uint16_t>((bits & 0xFF) | (bits >> 8 & 0xFF00));
        const auto high = static_cast<std::uint16_t>((bits >> 8 & 0xFF) | (bits >> 16 & 0xFF00));
        std::memcpy(evens + at, &low, sizeof low);
        std::memcpy(odds + at, &high, sizeof high);
      }
    }
  }
}

std::size_t ZipBlockEncoder::Encode(const PixelRows& rows, int first, int count,
                                    std::uint8_t* out) {
  const std::size_t size = BlockBytes(count), rowBytes = BlockBytes(1);
  std::uint8_t* const evens = split.get();
  std::uint8_t* const odds = evens + size / 2;
  for (int y = 0; y < count; ++y) {
    rows(first + y, 1, row.data());
    Split(row.data(), rowBytes * static_cast<std::size_t>(y), evens, odds);
  }
  // The predictor: each byte as its difference from the one before, plus 128 (mod 256).
  predicted[0] = evens[0];
  for (std::size_t i = 1; i < size; ++i) {
    predicted[i] = static_cast<std::uint8_t>(evens[i] - evens[i - 1] + 128);
  }
  // A stream no smaller than the samples is not kept: readers take a block of the samples'
  // own size as stored, and so it is, the halves joined again.
  const std::size_t deflated =
      libdeflate_zlib_compress(compressor, predicted.get(), size, out, size - 1);
  if (deflated > 0) return deflated;
  for (std::size_t i = 0; i < size / 2; ++i) {
    out[2 * i] = evens[i];
    out[2 * i + 1] = odds[i];
  }
  return size;
}

}  // namespace lumatide_host
