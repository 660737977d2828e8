// PNG encoding through libpng.
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "standin/images/png_encoder.h"

namespace standin {

static_assert(PNG_MAX_SIDE == PNG_USER_WIDTH_MAX && PNG_MAX_SIDE == PNG_USER_HEIGHT_MAX);

namespace {
struct PngError {
  char message[256] = "";
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngError*>(png_get_error_ptr(png));
  std::snprintf(error->message, sizeof error->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng's own message for a failed write says no more than "Write Error": the file keeps the
// system's reason, which the caller reports instead.
void OnPngWrite(png_structp png, png_bytep data, png_size_t size) {
  auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
  if (!output->Write(data, size)) png_error(png, output->file ? "write failed" : "out of memory");
}

void OnPngFlush(png_structp) {}  // the file is flushed once, when it is committed

// libpng leaves by longjmp on error, so nothing in this frame may need destroying: the buffer
// for one row comes from the caller.
bool Encode(PngOutput& output, const PngLayout& layout, const PngRowBlocks& rows, png_byte* row,
            PngError& error) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(error.message, sizeof error.message, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &output, OnPngWrite, OnPngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width),
               static_cast<png_uint_32>(layout.height), static_cast<int>(layout.depth),
               layout.color == PngColor::GRAY  ? PNG_COLOR_TYPE_GRAY
               : layout.color == PngColor::RGB ? PNG_COLOR_TYPE_RGB
                                               : PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, layout.level);
  if (layout.quick) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  for (int y = 0; y < layout.height; ++y) {
    rows(y, 1, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace

bool EncodeOneStream(PngOutput& output, const PngLayout& layout, const PngRowBlocks& rows,
                     std::string& error) {
  std::vector<png_byte> row(layout.RowBytes());
  PngError failure;
  if (Encode(output, layout, rows, row.data(), failure)) return true;
  error = failure.message;
  return false;
}

}  // namespace standin
