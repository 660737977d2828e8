/*
 * Turns a device-independent bitmap, given from its info header onward without a file header, into
 * RGB pixels with the top row first. Decode reads the header, the palette and the rows in that
 * order, moving one offset forward and testing the remaining length before each part is read. It
 * takes uncompressed bitmaps of 1, 4, 8, 24 or 32 bits in either row order. The object's size and
 * pixels change only after the tests have passed, so a refused bitmap leaves them as they were.
 */
#include "app/dib_image.h"

#include <cstdlib>

namespace {
constexpr std::uint32_t INFO_HEADER_SIZE = 40;  // the header's later versions only add fields
constexpr std::uint32_t BI_RGB = 0;
// Limits a picture to 2^30 pixels.
constexpr std::int64_t MAX_SIDE = 32768;

// Reads little-endian whatever the machine's byte order. The caller must make sure that four bytes
// are there. The top byte is made unsigned before its shift, since it could otherwise reach the
// sign bit of an int.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
}  // namespace

bool DibImage::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
  // The length is tested first, because reading the header's own size field already needs four
  // bytes. Afterwards the fixed fields, the last of them at 32 to 35, can be read.
  if (bytes.size() < INFO_HEADER_SIZE || U32(bytes, 0) < INFO_HEADER_SIZE ||
      U32(bytes, 0) > bytes.size()) {
    error = "the bitmap has no complete header";
    return false;
  }
  const std::uint32_t headerSize = U32(bytes, 0);
  const auto w = static_cast<std::int32_t>(U32(bytes, 4));
  const auto h = static_cast<std::int32_t>(U32(bytes, 8));
  const std::uint16_t bits = U16(bytes, 14);
  const std::uint32_t compression = U32(bytes, 16);
  const std::uint32_t colorsUsed = U32(bytes, 32);
  // A negative height marks rows stored top first. It is widened before the sign is dropped, as
  // the lowest 32-bit value has no positive counterpart in 32 bits.
  const std::int64_t rows = std::llabs(static_cast<std::int64_t>(h));
  if (w <= 0 || rows == 0 || w > MAX_SIDE || rows > MAX_SIDE) {
    error = "the bitmap's size " + std::to_string(w) + " x " + std::to_string(h) +
            " is out of range";
    return false;
  }
  if (compression != BI_RGB || U16(bytes, 12) != 1 ||
      (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
    error = "the bitmap is compressed or of " + std::to_string(bits) +
            " bits a pixel, which is not supported";
    return false;
  }

  std::vector<Rgb> palette;
  std::size_t at = headerSize;
  if (bits <= 8) {
    // A count of 0 stands for the full palette: 2, 16 or 256 entries for 1, 4 or 8 bits.
    const std::uint32_t entries = colorsUsed ? colorsUsed : 1u << bits;
    // Dividing what is left by 4 avoids a product that could overflow. at never passes the end, so
    // the subtraction cannot wrap.
    if (entries > 256u || (bytes.size() - at) / 4 < entries) {
      error = "the bitmap's palette is cut short or too long";
      return false;
    }
    for (std::uint32_t i = 0; i < entries; ++i, at += 4) {
      palette.push_back({bytes[at + 2], bytes[at + 1], bytes[at]});  // stored blue first
    }
  }
  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
  const std::size_t stride = (static_cast<std::size_t>(w) * bits + 31) / 32 * 4;
  if ((bytes.size() - at) / stride < static_cast<std::size_t>(rows)) {
    error = "the bitmap's pixel rows are cut short";
    return false;
  }

  width = w;
  height = static_cast<int>(rows);
  pixels.assign(static_cast<std::size_t>(width) * height, Rgb{});
  for (int y = 0; y < height; ++y) {
    // A positive height means the bottom row is stored first, so for 3 rows the top one, y = 0, is
    // stored row 2.
    const std::size_t stored = h > 0 ? static_cast<std::size_t>(height - 1 - y) : y;
    const std::uint8_t* row = bytes.data() + at + stored * stride;
    for (int x = 0; x < width; ++x) {
      Rgb& out = pixels[static_cast<std::size_t>(y) * width + x];
      if (bits <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * bits;
        // The leftmost pixel sits in the highest bits. With 4 bits, x = 3 starts at bit 12: byte
        // 1, shifted by 0, its low half; x = 2 takes the high half with a shift of 4.
        const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // An index beyond a short palette leaves the pixel black.
        if (index < palette.size()) out = palette[index];
      } else {
        // Stored blue, green, red; the fourth byte of a 32-bit pixel is ignored.
        const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bits / 8);
        out = {p[2], p[1], p[0]};
      }
    }
  }
  return true;
}
