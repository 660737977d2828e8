/*
 * Reads a bitmap resource out of a plug-in module and decodes it to RGB pixels with the top row
 * first. Load finds the resource's bytes and passes them to Decode, adding the bitmap's number to
 * any error that comes back. Decode accepts one form only, uncompressed 8-bit with the bottom row
 * first, and tests the length of the header, the palette and the rows before reading each. Size
 * and pixels are replaced only once those tests have passed.
 */
#include "app/drawing/dib_image.h"

#include "standin/windowing/module_resources.h"

namespace lumatide_host {

namespace {
constexpr std::uint32_t INFO_HEADER_SIZE = 40;  // the header's later versions only add fields
constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint16_t BITS = 8;
constexpr std::uint32_t PALETTE_LIMIT = 256;
constexpr std::int32_t MAX_SIDE = 32768;

// Little-endian, with no bounds test of its own: Decode calls it for offsets inside the 40 header
// bytes, or for offset 0 once the length is known.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
}  // namespace

bool DibImage::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
  // The order matters: the size field at 0 may be read only after the first comparison has shown
  // that the bytes exist. A header larger than 40 is accepted and its extra fields are skipped.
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
  // A negative height means rows stored top first. Refusing it here lets the code below use h
  // directly as the row count.
  if (compression != BI_RGB || U16(bytes, 12) != 1 || bits != BITS || h < 0) {
    error = "the bitmap is of " + std::to_string(bits) + " bits a pixel, compression " +
            std::to_string(compression) + (h < 0 ? ", rows top-down" : "") +
            "; only uncompressed 8-bit bitmaps stored bottom-up are drawn";
    return false;
  }
  if (w <= 0 || h == 0 || w > MAX_SIDE || h > MAX_SIDE) {
    error =
        "the bitmap's size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range";
    return false;
  }

  std::size_t at = headerSize;
  // A bitmap may store fewer colours than 256 and say so; 0 means that all 256 are there.
  const std::uint32_t entries = colorsUsed ? colorsUsed : PALETTE_LIMIT;
  // Counts the entries that fit in the remaining bytes instead of multiplying, so a huge stored
  // count cannot overflow.
  if (entries > PALETTE_LIMIT || (bytes.size() - at) / 4 < entries) {
    error = "the bitmap's palette is cut short or too long";
    return false;
  }
  std::vector<Rgb> palette;
  for (std::uint32_t i = 0; i < entries; ++i, at += 4) {
    palette.push_back({bytes[at + 2], bytes[at + 1], bytes[at]});  // stored blue first
  }
  // One byte per pixel, rounded up to a multiple of 4: a row 5 pixels wide takes 8 bytes. As w is
  // at least 1, the division below is never by zero.
  const std::size_t stride = (static_cast<std::size_t>(w) + 3) / 4 * 4;
  if ((bytes.size() - at) / stride < static_cast<std::size_t>(h)) {
    error = "the bitmap's pixel rows are cut short";
    return false;
  }

  width = w;
  height = h;
  pixels.assign(static_cast<std::size_t>(width) * height, Rgb{});
  for (int y = 0; y < height; ++y) {
    // Turns the picture over: with 3 rows, y = 0 reads stored row 2 and y = 2 reads stored row 0.
    const std::uint8_t* row = bytes.data() + at + static_cast<std::size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      // A pixel whose index has no palette entry stays black.
      if (row[x] < palette.size())
        pixels[static_cast<std::size_t>(y) * width + x] = palette[row[x]];
    }
  }
  return true;
}

// Resource ids are 16 bits wide. An id outside that range is treated as not found, since the cast
// would otherwise turn 65537 into 1 and load another bitmap.
bool DibImage::Load(HINSTANCE module, int id, std::string& error) {
  const auto bytes =
      id >= 0 && id <= 0xFFFF
          ? standin::FindModuleResource(module, RT_BITMAP, static_cast<std::uint16_t>(id))
          : std::span<const std::uint8_t>();
  if (bytes.empty()) {
    error = "the plug-in holds no bitmap " + std::to_string(id);
    return false;
  }
  if (!Decode(bytes, error)) {
    // Decode's text speaks only of the bitmap, so the id is put in front to tell which one it was.
    error = "bitmap " + std::to_string(id) + ": " + error;
    return false;
  }
  return true;
}

}  // namespace lumatide_host
