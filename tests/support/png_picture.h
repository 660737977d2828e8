#pragma once
// PNG files read back through libpng, as users' tools read them: the header's layout and every
// sample as stored.
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct PngPicture {
  int width = 0, height = 0;
  int bitDepth = 0;
  int colorType = 0;
  int channels = 0;
  std::vector<std::uint16_t> samples;  // rows top first, channels in file order
  std::string error;                   // why it could not be read; empty when read

  std::uint16_t At(int x, int y, int channel) const {
    return samples[(static_cast<std::size_t>(y) * width + x) * channels + channel];
  }
};

namespace png_picture_detail {
inline void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
inline void OnWarning(png_structp, png_const_charp) {}

// No object with a destructor lives in this frame: libpng may leave it by longjmp.
inline bool Decode(std::FILE* file, PngPicture& picture, std::vector<png_byte>& row) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  picture.bitDepth = png_get_bit_depth(png, info);
  picture.colorType = png_get_color_type(png, info);
  picture.channels = png_get_channels(png, info);
  row.resize(png_get_rowbytes(png, info));
  picture.samples.resize(static_cast<std::size_t>(picture.width) * picture.height *
                         picture.channels);
  const std::size_t perRow = static_cast<std::size_t>(picture.width) * picture.channels;
  for (int y = 0; y < picture.height; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (std::size_t i = 0; i < perRow; ++i) {
      picture.samples[y * perRow + i] =
          picture.bitDepth == 16
              ? static_cast<std::uint16_t>(row[2 * i] << 8 | row[2 * i + 1])  // big-endian
              : row[i];
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}
}  // namespace png_picture_detail

inline PngPicture ReadPng(const std::string& path) {
  PngPicture picture;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    picture.error = "cannot open " + path;
    return picture;
  }
  std::vector<png_byte> row;
  if (!png_picture_detail::Decode(file, picture, row)) {
    picture.error = "not a readable PNG: " + path;
  }
  std::fclose(file);
  return picture;
}

// The same from a PNG file's bytes in memory.
inline PngPicture ReadPngBytes(const std::string& bytes) {
  PngPicture picture;
  std::FILE* file = bytes.empty() ? nullptr : fmemopen(const_cast<char*>(bytes.data()),
                                                       bytes.size(), "rb");
  if (!file) {
    picture.error = "no PNG bytes";
    return picture;
  }
  std::vector<png_byte> row;
  if (!png_picture_detail::Decode(file, picture, row)) picture.error = "not a readable PNG";
  std::fclose(file);
  return picture;
}
