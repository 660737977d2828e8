#include "resources/generator/dib_bytes.h"

#include "resources/generator/byte_writer.h"

namespace {
constexpr std::uint32_t INFO_HEADER_SIZE = 40;
constexpr std::uint32_t FILE_HEADER_SIZE = 14;
constexpr std::uint32_t PALETTE_SIZE = 256 * 4;
constexpr std::uint32_t BI_RGB = 0;

std::uint32_t RowStride(int width) {
  return (static_cast<std::uint32_t>(width) + 3u) & ~3u;
}
}  // namespace

std::vector<std::uint8_t> DibBytes(const IndexedImage& image) {
  const std::uint32_t stride = RowStride(image.width);
  ByteWriter out;
  out.U32(INFO_HEADER_SIZE);
  out.I32(image.width);
  out.I32(image.height);  // positive: bottom-up
  out.U16(1);             // planes
  out.U16(8);             // bits per pixel
  out.U32(BI_RGB);
  out.U32(stride * static_cast<std::uint32_t>(image.height));
  out.I32(0);  // no preferred resolution
  out.I32(0);
  out.U32(256);  // colors used
  out.U32(0);    // all of them important
  for (const PaletteEntry& entry : image.palette) {
    out.U8(entry.blue);
    out.U8(entry.green);
    out.U8(entry.red);
    out.U8(0);
  }
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) out.U8(image.At(x, y));
    out.AlignTo(4);  // info header and palette are whole DWORDs, so rows pad to the stride
  }
  return out.Bytes();
}

std::vector<std::uint8_t> BmpFileBytes(std::span<const std::uint8_t> dib) {
  ByteWriter out;
  out.U8('B');
  out.U8('M');
  out.U32(FILE_HEADER_SIZE + static_cast<std::uint32_t>(dib.size()));
  out.U32(0);  // reserved
  out.U32(FILE_HEADER_SIZE + INFO_HEADER_SIZE + PALETTE_SIZE);
  out.Append(dib);
  return out.Bytes();
}
