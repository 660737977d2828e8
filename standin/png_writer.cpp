#include "standin/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "standin/printable_text.h"
#include "standin/replacing_file.h"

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
  if (!static_cast<ReplacingFile*>(png_get_io_ptr(png))->Write(data, size)) {
    png_error(png, "write failed");
  }
}

void OnPngFlush(png_structp) {}  // the file is flushed once, when it is committed

// libpng leaves by longjmp on error, so nothing in this frame may need destroying: the buffers
// for one row, as samples and as the bytes PNG stores, come from the caller.
bool Encode(ReplacingFile& file, const PngLayout& layout, const PngRowSource& rows,
            std::uint16_t* samples, png_byte* row, PngError& error) {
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
  png_set_write_fn(png, &file, OnPngWrite, OnPngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width),
               static_cast<png_uint_32>(layout.height), static_cast<int>(layout.depth),
               layout.color == PngColor::GRAY  ? PNG_COLOR_TYPE_GRAY
               : layout.color == PngColor::RGB ? PNG_COLOR_TYPE_RGB
                                               : PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, layout.level);
  png_write_info(png, info);
  const std::size_t count = static_cast<std::size_t>(layout.width) * layout.Channels();
  for (int y = 0; y < layout.height; ++y) {
    rows(y, samples);
    png_byte* out = row;
    for (std::size_t i = 0; i < count; ++i) {  // 16-bit samples go high byte first
      if (layout.depth == PngDepth::BITS_16) *out++ = static_cast<png_byte>(samples[i] >> 8);
      *out++ = static_cast<png_byte>(samples[i] & 0xFF);
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

PngWriteResult Failure(const std::string& path, const std::string& why) {
  return {false, "cannot write " + QuotedName(path) + ": " + why};
}
}  // namespace

PngWriteResult WritePng(const std::string& path, const PngLayout& layout,
                        const PngRowSource& rows) {
  if (layout.width <= 0 || layout.height <= 0 || !rows) {
    return Failure(path, "the picture is empty");
  }
  // PNG rows are limited to what libpng accepts by default.
  if (layout.width > PNG_USER_WIDTH_MAX || layout.height > PNG_USER_HEIGHT_MAX) {
    return Failure(path, "the picture is too large for PNG");
  }
  PngWriteResult result;
  ReplacingFile file(path);
  if (!file.Open(result.error)) return result;
  const std::size_t count = static_cast<std::size_t>(layout.width) * layout.Channels();
  std::vector<std::uint16_t> samples(count);
  std::vector<png_byte> row(count * (layout.depth == PngDepth::BITS_16 ? 2 : 1));
  PngError error;
  if (!Encode(file, layout, rows, samples.data(), row.data(), error)) {
    if (file.Failed()) return {false, file.Error()};
    return Failure(path, error.message);
  }
  result.ok = file.Commit(result.error);
  return result;
}

PngWriteResult WritePng16(const std::string& path, int width, int height,
                          const BMM_Color_64* pixels) {
  if (!pixels) return Failure(path, "the picture is empty");
  const auto rows = [&](int y, std::uint16_t* samples) {
    const BMM_Color_64* p = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x, ++p) {
      *samples++ = p->r;
      *samples++ = p->g;
      *samples++ = p->b;
      *samples++ = p->a;
    }
  };
  return WritePng(path, {width, height, PngDepth::BITS_16, PngColor::RGBA}, rows);
}
