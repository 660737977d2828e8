#include "app/image_writer.h"

#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfIO.h>
#include <OpenEXR/ImfOutputFile.h>
#include <OpenEXR/ImfThreading.h>

#include <pthread.h>

#include <csignal>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "app/output_path.h"
#include "host/float_convert.h"
#include "standin/png_writer.h"
#include "standin/printable_text.h"
#include "standin/replacing_file.h"

namespace {
// OpenEXR's output stream over the file being written. OpenEXR reports a failed write only by
// the exception its stream throws, and swallows those thrown while it finishes the file in its
// destructor: the file keeps the first failure, so Commit still refuses the picture.
class FileStream : public Imf::OStream {
 public:
  FileStream(ReplacingFile& file, const std::string& name)
      : Imf::OStream(name.c_str()), file(file) {}
  void write(const char c[], int n) override {
    if (n < 0 || !file.Write(c, static_cast<std::size_t>(n))) {
      throw std::runtime_error(file.Error());
    }
  }
  std::uint64_t tellp() override { return file.Position(); }
  void seekp(std::uint64_t pos) override {
    if (!file.Seek(pos)) throw std::runtime_error(file.Error());
  }

 private:
  ReplacingFile& file;
};

bool WriteExr(ReplacingFile& file, const std::string& path, int width, int height,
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
    error = file.Failed() ? file.Error() : "cannot write " + QuotedName(path) + ": " + e.what();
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
                const ColorA* pixels, int pngLevel, std::string& error) {
  if (width <= 0 || height <= 0 || !pixels) {
    error = "cannot write " + QuotedName(path) + ": the picture is empty";
    return false;
  }
  if (format == ImageFormat::PNG) {
    const auto rows = [&](int y, std::uint16_t* samples) {
      const ColorA* p = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      for (int x = 0; x < width; ++x, ++p) {
        for (float c : {p->r, p->g, p->b, p->a}) *samples++ = FrameBufferChannel(c);
      }
    };
    PngWriteResult written = WritePng(path, {width, height, PngDepth::BITS_8, true, pngLevel}, rows);
    error = std::move(written.error);
    return written.ok;
  }
  ReplacingFile file(path);
  return file.Open(error) && WriteExr(file, path, width, height, pixels, error) &&
         file.Commit(error);
}

void SetWriterThreads(int threads) {
  // The pool's threads start with every signal blocked, so an ending signal is handled on the
  // thread whose writes the handler cleans up after, never beside it.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  // OpenEXR counts the threads beside the caller's: 0 writes on the caller's alone.
  Imf::setGlobalThreadCount(threads > 1 ? threads : 0);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}
