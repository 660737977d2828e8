// OpenEXR output through the OpenEXR library.
#include <Imath/half.h>
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfIO.h>
#include <OpenEXR/ImfOutputFile.h>
#include <OpenEXR/ImfThreading.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/output/exr_writer.h"
#include "standin/base/printable_text.h"
#include "standin/files/signal_cleanup.h"

namespace lumatide_host {

namespace {
// OpenEXR's output stream over the file being written. OpenEXR reports a failed write only by
// the exception its stream throws, and swallows those thrown while it finishes the file in its
// destructor: the file keeps the first failure, so Commit still refuses the picture.
class FileStream : public Imf::OStream {
 public:
  FileStream(standin::ReplacingFile& file, const std::string& name)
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
  standin::ReplacingFile& file;
};

Imf::Compression ExrCompressionOf(ExrCompression c) {
  switch (c) {
    case ExrCompression::NONE:
      return Imf::NO_COMPRESSION;
    case ExrCompression::ZIP:
      return Imf::ZIP_COMPRESSION;
    case ExrCompression::PIZ:
      return Imf::PIZ_COMPRESSION;
    case ExrCompression::DWAA:
      return Imf::DWAA_COMPRESSION;
  }
  return Imf::ZIP_COMPRESSION;
}

// The file's channels and where each comes from in a pixel.
std::vector<std::pair<const char*, std::size_t>> ExrChannels(standin::RenderChannel channel) {
  switch (channel) {
    case standin::RenderChannel::MONO:
      return {{"Y", offsetof(ColorA, r)}};
    case standin::RenderChannel::BUMP:
      return {{"R", offsetof(ColorA, r)}, {"G", offsetof(ColorA, g)}, {"B", offsetof(ColorA, b)}};
    case standin::RenderChannel::COLOR:
      break;
  }
  return {{"R", offsetof(ColorA, r)},
          {"G", offsetof(ColorA, g)},
          {"B", offsetof(ColorA, b)},
          {"A", offsetof(ColorA, a)}};
}
}  // namespace

bool WritesExr() { return true; }

bool WriteExr(standin::ReplacingFile& file, const std::string& path, const PictureOptions& options,
              int width, int height, const PixelBands& pixels, std::string& error) {
  try {
    Imf::Header header(width, height);
    header.compression() = ExrCompressionOf(options.compression);
    header.zipCompressionLevel() = options.zipLevel;  // a setting, not written to the file
    const auto channels = ExrChannels(options.channel);
    const Imf::PixelType type = options.half ? Imf::HALF : Imf::FLOAT;
    for (const auto& [name, offset] : channels) header.channels().insert(name, Imf::Channel(type));
    // OpenEXR writes a channel only from a slice of its own type: half channels are rounded to
    // the nearest half here, a band at a time, into a buffer of their own.
    std::vector<Imath::half> halves;
    if (options.half) {
      halves.resize(static_cast<std::size_t>(width) * pixels.rows * channels.size());
    }
    FileStream stream(file, path);
    Imf::OutputFile out(stream, header);
    for (int k = 0, first = 0; first < height; ++k, first += pixels.rows) {
      const int rows = std::min(pixels.rows, height - first);
      const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(rows);
      const ColorA* band = pixels.band(k);
      // Each band's slices start at its first row, so OpenEXR finds row y where it lies.
      const Imath::V2i origin(0, first);
      Imf::FrameBuffer frame;
      for (std::size_t c = 0; c < channels.size(); ++c) {
        const auto [name, offset] = channels[c];
        if (options.half) {
          Imath::half* h = halves.data() + c;
          for (std::size_t i = 0; i < count; ++i, h += channels.size()) {
            *h = Imath::half(
                *reinterpret_cast<const float*>(reinterpret_cast<const char*>(band + i) + offset));
          }
          frame.insert(name, Imf::Slice::Make(Imf::HALF, halves.data() + c, origin, width, rows,
                                              sizeof(Imath::half) * channels.size()));
        } else {
          frame.insert(name, Imf::Slice::Make(Imf::FLOAT,
                                              reinterpret_cast<const char*>(band) + offset,
                                              origin, width, rows, sizeof(ColorA)));
        }
      }
      out.setFrameBuffer(frame);
      out.writePixels(rows);
    }
  } catch (const std::bad_alloc&) {
    error = "cannot write " + standin::QuotedName(path) + ": not enough memory for its half floats";
    return false;
  } catch (const std::exception& e) {
    error = file.Failed() ? file.Error()
                          : "cannot write " + standin::QuotedName(path) + ": " + e.what();
    return false;
  }
  return true;
}

void SetWriterThreads(int threads) {
  const standin::SignalsHeldOff held;  // the pool's threads take no signal
  // OpenEXR counts the threads beside the caller's: 0 writes on the caller's alone.
  Imf::setGlobalThreadCount(threads > 1 ? threads : 0);
}

}  // namespace lumatide_host
