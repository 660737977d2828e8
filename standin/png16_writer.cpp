/*
 * Encodes a 16-bit RGBA picture into a uniquely named temporary file, forces it to disk and
 * renames it over the target. WritePng16 owns the file, the row buffer and the error text, and
 * Encode borrows them, because a libpng error jumps out of Encode without running destructors.
 * Every failure after the temporary file is created removes it and returns a one-line reason.
 */
#include "standin/png16_writer.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
struct PngError {
  char message[256] = "";
};

// libpng requires that this handler never return. The message is copied first, cut to 255
// characters, into storage that outlives the jump.
void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngError*>(png_get_error_ptr(png));
  std::snprintf(error->message, sizeof error->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng leaves by longjmp on error, so nothing in this frame may need destroying: all
// buffers come from the caller. row holds 8 bytes per pixel.
bool Encode(std::FILE* file, int width, int height, const BMM_Color_64* pixels, png_byte* row,
            PngError& error) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (!png) {
    std::snprintf(error.message, sizeof error.message, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    std::snprintf(error.message, sizeof error.message, "out of memory");
    return false;
  }
  // Set before the first call that may jump here. png and info do not change afterwards, so both
  // can still be read and destroyed after a jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 16,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // Widened before multiplying, since a picture of 100000 by 100000 has more pixels than an int
    // can count.
    const BMM_Color_64* p = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    png_byte* out = row;
    for (int x = 0; x < width; ++x, ++p) {
      for (std::uint16_t channel : {p->r, p->g, p->b, p->a}) {  // PNG samples are big-endian
        *out++ = static_cast<png_byte>(channel >> 8);
        *out++ = static_cast<png_byte>(channel & 0xFF);
      }
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::string Reason(const std::string& what, const std::string& path, const char* why) {
  return what + " '" + path + "': " + why;
}

// A name beside path that no other writer in this or another process uses at once.
std::string TemporaryName(const std::string& path) {
  // The process id separates processes and the counter separates calls within one.
  static std::atomic<unsigned> serial{0};
  return path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(++serial);
}
}  // namespace

PngWriteResult WritePng16(const std::string& path, int width, int height,
                          const BMM_Color_64* pixels) {
  if (width <= 0 || height <= 0 || !pixels) {
    return {false, Reason("cannot write", path, "the picture is empty")};
  }
  // PNG rows are limited to what libpng accepts by default.
  if (width > PNG_USER_WIDTH_MAX || height > PNG_USER_HEIGHT_MAX) {
    return {false, Reason("cannot write", path, "the picture is too large for PNG")};
  }

  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = TemporaryName(path);
    // O_EXCL refuses a name that exists, such as a leftover file, and the next attempt takes a new
    // serial. Any other error ends the loop.
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return {false, Reason("cannot create a file beside", path, std::strerror(errno))};
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    // Saved first, because close and unlink may change errno.
    const int e = errno;
    close(fd);
    unlink(temporary.c_str());
    return {false, Reason("cannot write", path, std::strerror(e))};
  }

  std::vector<png_byte> row(static_cast<std::size_t>(width) * 8);
  PngError error;
  bool ok = Encode(file, width, height, pixels, row.data(), error);
  int e = 0;
  // The stdio buffer must reach the system before fsync can put it on disk, and both come before
  // the rename so that the final name does not point to unwritten data.
  if (ok && (std::fflush(file) != 0 || fsync(fileno(file)) != 0)) {
    ok = false;
    e = errno;
  }
  // Closes the file even after a failure, but keeps the earlier error.
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    unlink(temporary.c_str());
    return {false, Reason("cannot replace", path, std::strerror(renameError))};
  }
  if (!ok) {
    unlink(temporary.c_str());
    // An e of 0 means Encode failed, so the reason is the message it left.
    return {false, Reason("cannot write", path, e ? std::strerror(e) : error.message)};
  }
  return {true, {}};
}
