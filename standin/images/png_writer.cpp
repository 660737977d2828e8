#include "standin/images/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "standin/images/parallel_deflate.h"
#include "standin/images/png_encoder.h"
#include "standin/images/png_row_filter.h"
#include "standin/base/printable_text.h"
#include "standin/files/replacing_file.h"

namespace standin {

namespace {
// A row's samples as PNG stores them: 16-bit ones high byte first.
void PackRow(const std::uint16_t* samples, std::size_t count, PngDepth depth, std::uint8_t* out) {
  for (std::size_t i = 0; i < count; ++i) {
    if (depth == PngDepth::BITS_16) *out++ = static_cast<std::uint8_t>(samples[i] >> 8);
    *out++ = static_cast<std::uint8_t>(samples[i] & 0xFF);
  }
}

// The rows of a source of samples as blocks of packed rows, through samples, which holds a row.
PngRowBlocks Packed(const PngLayout& layout, const PngRowSource& rows,
                    std::vector<std::uint16_t>& samples) {
  return [&layout, &rows, &samples](int first, int count, std::uint8_t* out) {
    for (int y = 0; y < count; ++y) {
      rows(first + y, samples.data());
      PackRow(samples.data(), samples.size(), layout.depth, out + layout.RowBytes() * y);
    }
  };
}

// The compressed stream as IDAT chunks of IDAT_BYTES, the last one shorter, then IEND.
class PngChunkWriter {
 public:
  static constexpr std::size_t IDAT_BYTES = 256 * 1024;
  explicit PngChunkWriter(PngOutput& output) : output(output) { data.reserve(IDAT_BYTES); }

  bool Add(const std::uint8_t* bytes, std::size_t size) {
    while (size > 0) {
      const std::size_t part = std::min(size, IDAT_BYTES - data.size());
      data.insert(data.end(), bytes, bytes + part);
      bytes += part;
      size -= part;
      if (data.size() == IDAT_BYTES && !Chunk("IDAT")) return false;
    }
    return true;
  }
  bool End() { return (data.empty() || Chunk("IDAT")) && Chunk("IEND"); }
  // The signature and the header chunk, before any data.
  bool Start(const PngLayout& layout) {
    static constexpr std::array<std::uint8_t, 8> SIGNATURE = {0x89, 'P',  'N',  'G',
                                                              0x0D, 0x0A, 0x1A, 0x0A};
    std::uint8_t header[13] = {};
    PutBigEndian(static_cast<std::uint32_t>(layout.width), header);
    PutBigEndian(static_cast<std::uint32_t>(layout.height), header + 4);
    header[8] = static_cast<std::uint8_t>(layout.depth);
    // PNG's color types: 0 gray, 2 RGB, 6 RGBA; then deflate, adaptive filters, no interlace.
    header[9] = layout.color == PngColor::GRAY ? 0 : layout.color == PngColor::RGB ? 2 : 6;
    data.assign(header, header + sizeof header);
    return output.Write(SIGNATURE.data(), SIGNATURE.size()) && Chunk("IHDR");
  }

 private:
  bool Chunk(const char* type) {
    std::uint8_t head[8];
    PutBigEndian(static_cast<std::uint32_t>(data.size()), head);
    std::memcpy(head + 4, type, 4);
    std::uint8_t tail[4];
    uLong crc = crc32_z(crc32(0, nullptr, 0), head + 4, 4);
    PutBigEndian(static_cast<std::uint32_t>(crc32_z(crc, data.data(), data.size())), tail);
    const bool written = output.Write(head, sizeof head) &&
                         output.Write(data.data(), data.size()) && output.Write(tail, sizeof tail);
    data.clear();
    return written;
  }
  static void PutBigEndian(std::uint32_t v, std::uint8_t* out) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  }

  PngOutput& output;
  std::vector<std::uint8_t> data;
};

// Blocks of packed rows of one size, each back here once the last piece made of it lets go,
// for the next block: a fresh one would be faulted in page by page as its rows are written.
class BlockPool {
 public:
  explicit BlockPool(std::size_t size) : size(size) {}
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // Throws std::bad_alloc.
  std::shared_ptr<std::uint8_t[]> Take() {
    std::unique_ptr<std::uint8_t[]> block;
    {
      const std::lock_guard<std::mutex> lock(mutex);
      if (!spare.empty()) {
        block = std::move(spare.back());
        spare.pop_back();
      }
    }
    if (!block) block.reset(new std::uint8_t[size]);
    return {block.release(), [this](std::uint8_t* b) { Give(b); }};
  }

 private:
  void Give(std::uint8_t* block) noexcept {
    std::unique_ptr<std::uint8_t[]> owned(block);
    const std::lock_guard<std::mutex> lock(mutex);
    try {
      spare.push_back(std::move(owned));
    } catch (const std::bad_alloc&) {
    }
  }

  const std::size_t size;
  std::mutex mutex;
  std::vector<std::unique_ptr<std::uint8_t[]>> spare;
};

// A large picture, or any where the build has no libpng: the rows are filtered and compressed
// here, in pieces on several threads, since libpng compresses on one. Rows are asked for on
// this thread, in order, a few pieces' worth at a time, so that a source that makes them on
// threads of its own has enough to share out; each piece filters its rows where they lie.
bool EncodeInPieces(PngOutput& output, const PngLayout& layout, const PngRowBlocks& rows,
                    std::string& error) {
  // A file that cannot take the bytes says why itself; memory can only run out.
  const auto failed = [&] {
    if (error.empty() && !output.file) error = "out of memory";
    return false;
  };
  const std::size_t bpp = layout.PixelBytes();
  const std::size_t rowBytes = layout.RowBytes();
  const int perPiece = static_cast<int>(std::max<std::size_t>(1, PNG_PIECE_BYTES / rowBytes));
  const int threads = std::clamp(layout.threads, 1, PNG_PIECES_IN_FLIGHT - 1);
  const int perBlock = perPiece * std::min(threads, PNG_PIECES_PER_BLOCK);
  PngChunkWriter chunks(output);
  if (!chunks.Start(layout)) return failed();
  // Before the pieces, which give their blocks back as they go.
  BlockPool blocks(rowBytes * static_cast<std::size_t>(std::min(perBlock, layout.height)));
  ParallelDeflate deflate(layout.level, Z_FILTERED, threads, PNG_PIECES_IN_FLIGHT,
                          [&chunks](const std::uint8_t* data, std::size_t size) {
                            return chunks.Add(data, size);
                          });
  try {
    // The block before, whose last row is above the block's first: zeros above row 0.
    std::shared_ptr<const std::uint8_t[]> above(new std::uint8_t[rowBytes]());
    const std::uint8_t* aboveRow = above.get();
    for (int first = 0; first < layout.height; first += perBlock) {
      const int blockRows = std::min(perBlock, layout.height - first);
      // Every byte of its rows is the source's before any is read.
      const std::shared_ptr<std::uint8_t[]> block = blocks.Take();
      rows(first, blockRows, block.get());
      bool added = true;
      for (int y = 0; y < blockRows && added; y += perPiece) {
        const int n = std::min(perPiece, blockRows - y);
        const std::uint8_t* raw = block.get() + rowBytes * static_cast<std::size_t>(y);
        const std::uint8_t* prior = y == 0 ? aboveRow : raw - rowBytes;
        const bool quick = layout.quick;
        added = deflate.Add([block, above, raw, prior, rowBytes, bpp, n,
                             quick](ParallelDeflate::Bytes& bytes) {
          bytes.resize((rowBytes + 1) * static_cast<std::size_t>(n));
          for (int r = 0; r < n; ++r) {
            const std::uint8_t* row = raw + rowBytes * static_cast<std::size_t>(r);
            FilterPngRow(row, r == 0 ? prior : row - rowBytes, rowBytes, bpp, quick,
                         bytes.data() + (rowBytes + 1) * static_cast<std::size_t>(r));
          }
        });
      }
      if (!added) break;
      aboveRow = block.get() + rowBytes * static_cast<std::size_t>(blockRows - 1);
      above = block;
    }
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return false;
  }
  if (deflate.Finish() && chunks.End()) return true;
  error = deflate.Error();
  return failed();
}

PngWriteResult Failure(const std::string& path, const std::string& why) {
  return {false, "cannot write " + QuotedName(path) + ": " + why};
}

// Why a picture cannot be a PNG, or "".
std::string Unfit(const PngLayout& layout, bool hasRows) {
  if (layout.width <= 0 || layout.height <= 0 || !hasRows) return "the picture is empty";
  if (layout.width > PNG_MAX_SIDE || layout.height > PNG_MAX_SIDE) {
    return "the picture is too large for PNG";
  }
  return "";
}

// The whole stream: libpng's one stream where the build has libpng and the rows are few enough
// (or oneStream asks for it), else in pieces.
bool Encode(PngOutput& output, const PngLayout& layout, const PngRowBlocks& rows,
            [[maybe_unused]] bool oneStream, std::string& error) {
  if constexpr (LIBPNG_ONE_STREAM) {
    if (oneStream ||
        layout.RowBytes() * static_cast<std::size_t>(layout.height) <= PNG_ONE_STREAM_BYTES) {
      return EncodeOneStream(output, layout, rows, error);
    }
  }
  return EncodeInPieces(output, layout, rows, error);
}
}  // namespace

PngWriteResult WritePng(const std::string& path, const PngLayout& layout,
                        const PngRowBlocks& rows) {
  if (const std::string why = Unfit(layout, static_cast<bool>(rows)); !why.empty()) {
    return Failure(path, why);
  }
  PngWriteResult result;
  ReplacingFile file(path);
  if (!file.Open(result.error)) return result;
  PngOutput output{&file, nullptr};
  std::string why;
  if (Encode(output, layout, rows, false, why)) {
    result.ok = file.Commit(result.error);
    return result;
  }
  if (file.Failed()) return {false, file.Error()};
  return Failure(path, why);
}

PngWriteResult WritePng(const std::string& path, const PngLayout& layout,
                        const PngRowSource& rows) {
  if (const std::string why = Unfit(layout, static_cast<bool>(rows)); !why.empty()) {
    return Failure(path, why);
  }
  std::vector<std::uint16_t> samples;
  try {
    samples.resize(static_cast<std::size_t>(layout.width) * layout.Channels());
  } catch (const std::bad_alloc&) {
    return Failure(path, "out of memory");
  }
  return WritePng(path, layout, Packed(layout, rows, samples));
}

PngWriteResult EncodePng(const PngLayout& layout, const PngRowSource& rows,
                         std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::string why = Unfit(layout, static_cast<bool>(rows));
  if (why.empty()) {
    try {
      std::vector<std::uint16_t> samples(static_cast<std::size_t>(layout.width) *
                                         layout.Channels());
      PngOutput output{nullptr, &bytes};
      if (Encode(output, layout, Packed(layout, rows, samples), true, why)) return {true, ""};
    } catch (const std::bad_alloc&) {
      why = "out of memory";
    }
  }
  bytes.clear();
  return {false, "cannot encode the picture as PNG: " + why};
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

}  // namespace standin
