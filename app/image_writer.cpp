#include "app/image_writer.h"

#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfIO.h>
#include <OpenEXR/ImfOutputFile.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/output_path.h"
#include "standin/replacing_file.h"
#include "host/float_convert.h"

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

// libpng leaves by longjmp on error, so nothing in this frame may need destroying: the row
// buffer (4 bytes a pixel) comes from the caller.
bool EncodePng(std::FILE* file, int width, int height, const ColorA* pixels, png_byte* row,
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
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const ColorA* p = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    png_byte* out = row;
    for (int x = 0; x < width; ++x, ++p) {
      *out++ = FrameBufferChannel(p->r);
      *out++ = FrameBufferChannel(p->g);
      *out++ = FrameBufferChannel(p->b);
      *out++ = FrameBufferChannel(p->a);
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool WritePng(std::FILE* file, int width, int height, const ColorA* pixels,
              std::string& error) {
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 4);
  PngError pngError;
  if (EncodePng(file, width, height, pixels, row.data(), pngError)) return true;
  error = pngError.message;
  return false;
}

// OpenEXR's output stream over the file being written.
class FileStream : public Imf::OStream {
 public:
  FileStream(std::FILE* file, const std::string& name) : Imf::OStream(name.c_str()), file(file) {}
  void write(const char c[], int n) override {
    if (std::fwrite(c, 1, static_cast<std::size_t>(n), file) != static_cast<std::size_t>(n)) {
      throw std::runtime_error(std::strerror(errno));
    }
  }
  std::uint64_t tellp() override { return static_cast<std::uint64_t>(ftello(file)); }
  void seekp(std::uint64_t pos) override {
    if (fseeko(file, static_cast<off_t>(pos), SEEK_SET) != 0) {
      throw std::runtime_error(std::strerror(errno));
    }
  }

 private:
  std::FILE* file;
};

bool WriteExr(std::FILE* file, const std::string& path, int width, int height,
              const ColorA* pixels, std::string& error) {
  try {
    Imf::Header header(width, height);
    char* base = reinterpret_cast<char*>(const_cast<ColorA*>(pixels));
    const std::size_t xStride = sizeof(ColorA);
    const std::size_t yStride = xStride * static_cast<std::size_t>(width);
    Imf::FrameBuffer frame;
    for (auto [name, offset] : {std::pair{"R", offsetof(ColorA, r)}, {"G", offsetof(ColorA, g)},
                                {"B", offsetof(ColorA, b)}, {"A", offsetof(ColorA, a)}}) {
      header.channels().insert(name, Imf::Channel(Imf::FLOAT));
      frame.insert(name, Imf::Slice(Imf::FLOAT, base + offset, xStride, yStride));
    }
    FileStream stream(file, path);
    Imf::OutputFile out(stream, header);
    out.setFrameBuffer(frame);
    out.writePixels(height);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}
}  // namespace

bool ImageFormatOf(const std::string& path, ImageFormat& format) {
  const std::string ext = ExtensionOf(path);
  if (ext == ".png") {
    format = ImageFormat::PNG;
  } else if (ext == ".exr") {
    format = ImageFormat::EXR;
  } else {
    return false;
  }
  return true;
}

std::uint8_t FrameBufferChannel(float c) {
  if (!(c > 0.0f)) return 0;  // below zero, or not a number
  if (c > 1.0f) c = 1.0f;
  std::int64_t n = 0;
  TruncateToInt64(static_cast<double>(c) * 255.0 + 0.5, n);  // in range after the clamp
  return static_cast<std::uint8_t>(n);
}

bool WriteImage(const std::string& path, ImageFormat format, int width, int height,
                const ColorA* pixels, std::string& error) {
  if (width <= 0 || height <= 0 || !pixels) {
    error = "cannot write '" + path + "': the picture is empty";
    return false;
  }
  ReplacingFile file(path);
  if (!file.Open(error)) return false;
  std::string why;
  const bool written = format == ImageFormat::PNG
                           ? WritePng(file.Stream(), width, height, pixels, why)
                           : WriteExr(file.Stream(), path, width, height, pixels, why);
  if (!written) {
    error = "cannot write '" + path + "': " + why;
    return false;
  }
  return file.Commit(error);
}
