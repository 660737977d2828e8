/*
 * Loads PNG and EXR pictures into plain arrays, rows top first, so that callers can compare
 * samples directly. A PNG goes through libpng's C interface, where errors come back by longjmp
 * into DecodePng; an EXR goes through OpenEXR, where they arrive as exceptions. Both readers turn
 * a failed open or decode into the picture's error text, so check that first: the size and samples
 * may already be partly filled.
 */
#include "image_files.h"

#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfInputFile.h>
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <exception>

namespace {
// libpng requires that an error handler never return, so this jumps to the setjmp in DecodePng.
void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// No object with a destructor lives in this frame: libpng may leave it by longjmp.
bool DecodePng(std::FILE* file, PngPicture& picture, std::vector<png_byte>& row) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError,
                                           OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Errors in the libpng calls below land here with a nonzero value, so both structs are freed on
  // this path too.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  picture.bitDepth = png_get_bit_depth(png, info);
  picture.channels = png_get_channels(png, info);
  // The row belongs to ReadPng, so a longjmp out of png_read_row skips no destructor and leaks
  // nothing.
  row.resize(png_get_rowbytes(png, info));
  picture.samples.resize(static_cast<std::size_t>(picture.width) * picture.height *
                         picture.channels);
  const std::size_t perRow = static_cast<std::size_t>(picture.width) * picture.channels;
  for (int y = 0; y < picture.height; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (std::size_t i = 0; i < perRow; ++i) {
      // Bytes 0x12, 0x34 of a 16-bit sample become 0x1234; 8-bit samples keep their 0 to 255
      // range.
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
}  // namespace

PngPicture ReadPng(const std::string& path) {
  PngPicture picture;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    picture.error = "cannot open " + path;
    return picture;
  }
  std::vector<png_byte> row;
  if (!DecodePng(file, picture, row)) picture.error = "not a readable PNG: " + path;
  std::fclose(file);
  return picture;
}

ExrPicture ReadExr(const std::string& path) {
  ExrPicture picture;
  try {
    Imf::InputFile file(path.c_str());
    const Imath::Box2i window = file.header().dataWindow();
    // The data window's max is inclusive: 0 to 47 is 48 pixels.
    picture.width = window.max.x - window.min.x + 1;
    picture.height = window.max.y - window.min.y + 1;
    for (auto c = file.header().channels().begin(); c != file.header().channels().end(); ++c) {
      picture.channels.push_back(c.name());
      // Reading goes on after this, so the pixels may be filled although error is set; a later
      // mismatch replaces the text.
      if (c.channel().type != Imf::FLOAT) picture.error = "channel " + std::string(c.name()) + " is not 32-bit float";
    }
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    // OpenEXR addresses pixels by absolute window coordinates, so the base is moved back by the
    // window's corner. With min (2, 3) and width 10 it lies 32 pixels earlier, and pixel (2, 3)
    // lands on element 0.
    char* origin = reinterpret_cast<char*>(picture.pixels.data()) -
                   (static_cast<std::ptrdiff_t>(window.min.y) * picture.width + window.min.x) *
                       static_cast<std::ptrdiff_t>(sizeof(ColorA));
    const std::size_t xStride = sizeof(ColorA), yStride = xStride * picture.width;
    Imf::FrameBuffer frame;
    frame.insert("R", Imf::Slice(Imf::FLOAT, origin + offsetof(ColorA, r), xStride, yStride));
    frame.insert("G", Imf::Slice(Imf::FLOAT, origin + offsetof(ColorA, g), xStride, yStride));
    frame.insert("B", Imf::Slice(Imf::FLOAT, origin + offsetof(ColorA, b), xStride, yStride));
    frame.insert("A", Imf::Slice(Imf::FLOAT, origin + offsetof(ColorA, a), xStride, yStride));
    file.setFrameBuffer(frame);
    file.readPixels(window.min.y, window.max.y);
  } catch (const std::exception& e) {
    picture.error = e.what();
  }
  return picture;
}
