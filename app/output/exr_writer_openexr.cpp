// OpenEXR output through the OpenEXR library.
#include <Imath/half.h>
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfIO.h>
#include <OpenEXR/ImfOutputFile.h>
#include <OpenEXR/ImfThreading.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "app/output/block_pipeline.h"
#include "app/output/exr_chunk_file.h"
#include "app/output/exr_writer.h"
#include "app/output/zip_block_encoder.h"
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
    case ExrCompression::ZIPS:
      return Imf::ZIPS_COMPRESSION;
    case ExrCompression::PIZ:
      return Imf::PIZ_COMPRESSION;
    case ExrCompression::DWAA:
      return Imf::DWAA_COMPRESSION;
  }
  return Imf::ZIP_COMPRESSION;
}

// The file's channels in its order (by name) and where each comes from in a pixel.
std::vector<ExrChannel> ExrChannels(standin::RenderChannel channel) {
  switch (channel) {
    case standin::RenderChannel::MONO:
      return {{"Y", offsetof(ColorA, r)}};
    case standin::RenderChannel::BUMP:
      return {{"B", offsetof(ColorA, b)}, {"G", offsetof(ColorA, g)}, {"R", offsetof(ColorA, r)}};
    case standin::RenderChannel::COLOR:
      break;
  }
  return {{"A", offsetof(ColorA, a)},
          {"B", offsetof(ColorA, b)},
          {"G", offsetof(ColorA, g)},
          {"R", offsetof(ColorA, r)}};
}

// Rows a worker may have made ahead of the writer, within the budget: two of ZIP's blocks, 32
// of ZIPS'. Few, so that when every core renders, the writer, which shares them, never gets far
// behind: a long backlog is written by one thread alone after the last block is made.
constexpr int ROWS_AHEAD = 32;

// A block's bytes, from its encoder to the file.
struct BlockBytes {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
};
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
    for (const ExrChannel& c : channels) header.channels().insert(c.name, Imf::Channel(type));
    // OpenEXR writes a channel only from a slice of its own type: half channels are rounded to
    // the nearest half here, a band at a time, into a buffer of their own.
    std::vector<Imath::half> halves;
    if (options.half) {
      try {
        halves.resize(static_cast<std::size_t>(width) * pixels.rows * channels.size());
      } catch (const std::bad_alloc&) {
        error = "cannot write " + standin::QuotedName(path) +
                ": not enough memory for its half floats";
        return false;
      }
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
    error = "cannot write " + standin::QuotedName(path) + ": not enough memory";
    return false;
  } catch (const std::exception& e) {
    error = file.Failed() ? file.Error()
                          : "cannot write " + standin::QuotedName(path) + ": " + e.what();
    return false;
  }
  return true;
}

bool WritesExrBlocks(const PictureOptions& options) {
  return options.compression == ExrCompression::ZIP || options.compression == ExrCompression::ZIPS;
}

bool WriteExrBlocks(standin::ReplacingFile& file, const std::string& path,
                    const PictureOptions& options, int width, int height, int threads,
                    const PixelRows& rows, std::uint64_t budget, std::string& error) {
  const std::vector<ExrChannel> channels = ExrChannels(options.channel);
  std::vector<const char*> names;
  for (const ExrChannel& c : channels) names.push_back(c.name);
  ExrChunkFile out(file, path);
  if (!out.Start(width, height, names, options.half, options.compression, error)) return false;
  const int blockRows = out.ChunkRows(), blocks = (height + blockRows - 1) / blockRows;
  // Each worker holds a rendered row and a block twice (split, predicted); each slot a block.
  // The slots let the others go on past a block that takes longer, or a thread the system holds
  // back, by up to ROWS_AHEAD rows a worker: two blocks a worker at the least, more as the
  // budget allows.
  const std::uint64_t block = static_cast<std::uint64_t>(width) * blockRows * channels.size() *
                              (options.half ? sizeof(Imath::half) : sizeof(float));
  const std::uint64_t worker = 2 * block + static_cast<std::uint64_t>(width) * sizeof(ColorA);
  const int workers = static_cast<int>(
      std::clamp<std::uint64_t>(budget / (worker + 2 * block), 1,
                                static_cast<std::uint64_t>(std::min(threads, blocks))));
  const std::uint64_t ahead = static_cast<std::uint64_t>(std::max(2, ROWS_AHEAD / blockRows));
  const std::uint64_t fit = (budget - std::min<std::uint64_t>(budget, workers * worker)) / block;
  const int slots = static_cast<int>(std::min<std::uint64_t>(
      static_cast<std::uint64_t>(blocks),
      std::clamp<std::uint64_t>(fit, 2 * static_cast<std::uint64_t>(workers),
                                ahead * static_cast<std::uint64_t>(workers))));
  std::vector<std::unique_ptr<ZipBlockEncoder>> encoders;
  std::vector<BlockBytes> made(static_cast<std::size_t>(slots));
  try {
    for (int w = 0; w < workers; ++w) {
      encoders.push_back(std::make_unique<ZipBlockEncoder>(channels, options.half,
                                                           options.zipLevel, width, blockRows));
    }
    for (BlockBytes& m : made) m.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(block);
  } catch (const std::bad_alloc&) {
    error = "cannot write " + standin::QuotedName(path) + ": not enough memory for its blocks";
    return false;
  }
  std::atomic<bool> memory = true;  // false once a block's rows ran out of memory
  const BlockPipeline::Make make = [&](int w, int b) {
    BlockBytes& m = made[static_cast<std::size_t>(b % slots)];
    const int first = b * blockRows;
    try {
      m.size = encoders[static_cast<std::size_t>(w)]->Encode(
          rows, first, std::min(blockRows, height - first), m.bytes.get());
    } catch (const std::bad_alloc&) {
      memory = false;
      return false;
    }
    return true;
  };
  // Memory goes as soon as nothing needs it: freeing it all at the end, on this thread alone
  // while every other waits, took a few percent of the run.
  const BlockPipeline::Write write = [&](int b) {
    BlockBytes& m = made[static_cast<std::size_t>(b % slots)];
    const bool ok = out.Write(b * blockRows, m.bytes.get(), m.size, error);
    if (b + slots >= blocks) m.bytes.reset();  // no later block takes this slot
    return ok;
  };
  const BlockPipeline::Leave leave = [&](int w) { encoders[static_cast<std::size_t>(w)].reset(); };
  if (!BlockPipeline(workers, slots).Run(blocks, make, write, leave)) {
    if (!memory) {
      error = "cannot write " + standin::QuotedName(path) + ": not enough memory for its rows";
    }
    return false;
  }
  return out.Finish(error);
}

void SetWriterThreads(int threads) {
  const standin::SignalsHeldOff held;  // the pool's threads take no signal
  // OpenEXR counts the threads beside the caller's: 0 writes on the caller's alone.
  Imf::setGlobalThreadCount(threads > 1 ? threads : 0);
}

}  // namespace lumatide_host
