/*
 * Holds an 8-bit RGB picture in one array, three bytes a pixel, rows from the top down with no
 * padding, and writes it as a PNG. Reading and drawing check coordinates against the canvas, so
 * shapes may hang over its edges. WritePng passes the array to EncodePng, which feeds it to libpng
 * row by row, and commits the ReplacingFile only after encoding has succeeded.
 */
#include "app/canvas.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

#include "standin/replacing_file.h"

namespace {
// Carries libpng's message past the longjmp. It lives in WritePng's frame, which the jump does not
// unwind.
struct PngError {
  char message[256] = "";
};

// libpng requires that an error handler never returns, so this one jumps to the setjmp in
// EncodePng. A long message is cut to 255 characters.
void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngError*>(png_get_error_ptr(png));
  std::snprintf(error->message, sizeof error->message, "%s", message);
  png_longjmp(png, 1);
}

// An empty handler keeps warnings quiet; without one libpng would print them to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// libpng leaves by longjmp on error, so nothing in this frame may need destroying.
bool EncodePng(std::FILE* file, int width, int height, const std::uint8_t* pixels,
               PngError& error) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  // With no png, info stays null too, so the one test below covers both allocations.
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(error.message, sizeof error.message, "out of memory");
    return false;
  }
  // Errors raised by the libpng calls below come back here. png and info are set before this point
  // and not changed until they are destroyed, so their values still hold after the jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y) png_write_row(png, pixels + stride * static_cast<std::size_t>(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace

// Negative sizes become 0. The size of pixels is computed from the members width and height, which
// therefore must be declared before it.
Canvas::Canvas(int w, int h, Rgb background)
    : width(std::max(w, 0)), height(std::max(h, 0)),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
  Fill({0, 0, width, height}, background);
}

Rgb Canvas::At(int x, int y) const {
  if (!Inside(x, y)) return {};
  const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
  return {p[0], p[1], p[2]};
}

// right and bottom are exclusive. Clipping example: on a canvas 8 wide, left -5 and right 10 fill
// columns 0 to 7.
void Canvas::Fill(const PixelRect& r, Rgb color) {
  const int left = std::max(r.left, 0), right = std::min(r.right, width);
  const int top = std::max(r.top, 0), bottom = std::min(r.bottom, height);
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + left) * 3];
    for (int x = left; x < right; ++x) {
      *p++ = color.r;
      *p++ = color.g;
      *p++ = color.b;
    }
  }
}

void Canvas::Blend(int x, int y, Rgb color, int coverage, const PixelRect& clip) {
  if (!Inside(x, y) || x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) {
    return;
  }
  const int a = std::clamp(coverage, 0, 255);
  std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
  // Adding 127 rounds the division to the nearest value: 255 over 0 at coverage 128 gives (32640 +
  // 127) / 255 = 128. Coverage 0 keeps the old value exactly, and 255 gives the new one.
  for (std::uint8_t channel : {color.r, color.g, color.b}) {
    *p = static_cast<std::uint8_t>((channel * a + *p * (255 - a) + 127) / 255);
    ++p;
  }
}

bool Canvas::WritePng(const std::string& path, std::string& error) const {
  // PNG does not allow a width or height of zero, so this is refused before a file is opened.
  if (width == 0 || height == 0) {
    error = "cannot write '" + path + "': the picture is empty";
    return false;
  }
  ReplacingFile file(path);
  if (!file.Open(error)) return false;
  PngError pngError;
  if (!EncodePng(file.Stream(), width, height, pixels.data(), pngError)) {
    error = "cannot write '" + path + "': " + pngError.message;
    return false;
  }
  return file.Commit(error);
}
