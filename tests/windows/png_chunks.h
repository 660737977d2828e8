#pragma once
// PNG files read back with zlib alone (no libpng for Windows): chunks with their CRCs checked,
// the image stream inflated and its rows' filters undone.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

inline std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
  return v;
}

struct Chunk {
  std::string type;
  std::string data;
};

// The chunks after the signature, each with its CRC checked.
inline std::vector<Chunk> ChunksOf(const std::string& png) {
  std::vector<Chunk> chunks;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t size = BigEndian32(png, at);
    Chunk c{png.substr(at + 4, 4), png.substr(at + 8, size)};
    const std::string typed = png.substr(at + 4, 4 + size);
    const auto crc =
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    EXPECT_EQ(BigEndian32(png, at + 8 + size), crc) << c.type;
    chunks.push_back(std::move(c));
    at += 12 + size;
  }
  return chunks;
}

inline std::string Inflate(const std::string& in, std::size_t size) {
  std::string out(size + 1, '\0');  // one byte more: the stream must end where the rows do
  uLongf got = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &got,
                       reinterpret_cast<const Bytef*>(in.data()), static_cast<uLong>(in.size())),
            Z_OK);
  out.resize(got);
  return out;
}

// The image stream of png (its IDAT chunks, inflated), which must hold exactly size bytes.
inline std::string ImageStreamOf(const std::string& png, std::size_t size) {
  std::string stream;
  for (const Chunk& c : ChunksOf(png)) {
    if (c.type == "IDAT") stream += c.data;
  }
  return Inflate(stream, size);
}

// The picture's rows as they were before filtering, height rows of rowBytes bytes and bpp bytes
// to a pixel, from the image stream of png; empty, with a failure, if the stream is not that.
inline std::string RowsOf(const std::string& png, std::size_t rowBytes, std::size_t height,
                          std::size_t bpp) {
  const std::string stream = ImageStreamOf(png, (rowBytes + 1) * height);
  if (stream.size() != (rowBytes + 1) * height) {
    ADD_FAILURE() << "the image stream holds " << stream.size() << " bytes";
    return {};
  }
  std::string rows(rowBytes * height, '\0');
  for (std::size_t y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const std::uint8_t*>(stream.data()) + (rowBytes + 1) * y;
    auto* row = reinterpret_cast<std::uint8_t*>(rows.data()) + rowBytes * y;
    const std::uint8_t* above = y > 0 ? row - rowBytes : nullptr;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= bpp ? row[i - bpp] : 0, b = above ? above[i] : 0;
      const int c = above && i >= bpp ? above[i - bpp] : 0;
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      int predicted = 0;
      switch (in[0]) {
        case 0: break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c; break;
        default:
          ADD_FAILURE() << "row " << y << " has filter type " << int{in[0]};
          return {};
      }
      row[i] = static_cast<std::uint8_t>(in[1 + i] + predicted);
    }
  }
  return rows;
}
