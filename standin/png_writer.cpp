#include "standin/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "standin/parallel_deflate.h"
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

// Where the encoded bytes go: a file, or memory.
struct PngOutput {
  ReplacingFile* file = nullptr;
  std::vector<std::uint8_t>* memory = nullptr;
};

// libpng's own message for a failed write says no more than "Write Error": the file keeps the
// system's reason, which the caller reports instead.
void OnPngWrite(png_structp png, png_bytep data, png_size_t size) {
  auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
  if (output->file) {
    if (!output->file->Write(data, size)) png_error(png, "write failed");
    return;
  }
  try {  // nothing may be thrown through libpng
    output->memory->insert(output->memory->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

void OnPngFlush(png_structp) {}  // the file is flushed once, when it is committed

// A row's samples as PNG stores them: 16-bit ones high byte first.
void PackRow(const std::uint16_t* samples, std::size_t count, PngDepth depth, png_byte* out) {
  for (std::size_t i = 0; i < count; ++i) {
    if (depth == PngDepth::BITS_16) *out++ = static_cast<png_byte>(samples[i] >> 8);
    *out++ = static_cast<png_byte>(samples[i] & 0xFF);
  }
}

// libpng leaves by longjmp on error, so nothing in this frame may need destroying: the buffers
// for one row, as samples and as the bytes PNG stores, come from the caller. With no rows it
// writes the signature and the header alone.
bool Encode(PngOutput& output, const PngLayout& layout, const PngRowSource* rows,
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
  if (rows) {
    const std::size_t count = static_cast<std::size_t>(layout.width) * layout.Channels();
    for (int y = 0; y < layout.height; ++y) {
      (*rows)(y, samples);
      PackRow(samples, count, layout.depth, row);
      png_write_row(png, row);
    }
    png_write_end(png, info);
  }
  png_destroy_write_struct(&png, &info);
  return true;
}

// The predictor that filter makes from a (the byte bpp to the left), b (the byte above) and
// c (above and to the left).
template <int FILTER>
int Predicted(int a, int b, int c) {
  if constexpr (FILTER == PNG_FILTER_VALUE_SUB) return a;
  if constexpr (FILTER == PNG_FILTER_VALUE_UP) return b;
  if constexpr (FILTER == PNG_FILTER_VALUE_AVG) return (a + b) / 2;
  if constexpr (FILTER == PNG_FILTER_VALUE_PAETH) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
  }
  return 0;
}

// The row's bytes less the filter's predictor, into out; the sum of the results' magnitudes as
// signed bytes. The first pixel has nothing to its left, so it loops apart.
template <int FILTER>
std::uint64_t FilterWith(const png_byte* row, const png_byte* prior, std::size_t size,
                         std::size_t bpp, png_byte* out) {
  std::uint64_t sum = 0;
  const auto filter = [&](std::size_t i, int a, int c) {
    const png_byte v = static_cast<png_byte>(row[i] - Predicted<FILTER>(a, prior[i], c));
    out[i] = v;
    sum += v < 128 ? v : 256 - v;
  };
  const std::size_t left = std::min(bpp, size);
  for (std::size_t i = 0; i < left; ++i) filter(i, 0, 0);
  for (std::size_t i = left; i < size; ++i) filter(i, row[i - bpp], prior[i - bpp]);
  return sum;
}

// One row filtered as libpng chooses by default: the filter whose bytes sum smallest in
// magnitude, the first such on a tie; out takes its type and then size bytes. trial holds size.
void FilterRow(const png_byte* row, const png_byte* prior, std::size_t size, std::size_t bpp,
               png_byte* out, png_byte* trial) {
  using Filter =
      std::uint64_t (*)(const png_byte*, const png_byte*, std::size_t, std::size_t, png_byte*);
  static constexpr Filter FILTERS[] = {
      FilterWith<PNG_FILTER_VALUE_NONE>, FilterWith<PNG_FILTER_VALUE_SUB>,
      FilterWith<PNG_FILTER_VALUE_UP>, FilterWith<PNG_FILTER_VALUE_AVG>,
      FilterWith<PNG_FILTER_VALUE_PAETH>};
  std::uint64_t best = FILTERS[0](row, prior, size, bpp, out + 1);
  out[0] = PNG_FILTER_VALUE_NONE;
  for (png_byte f = 1; f < 5; ++f) {
    const std::uint64_t sum = FILTERS[f](row, prior, size, bpp, trial);
    if (sum < best) {
      best = sum;
      out[0] = f;
      std::memcpy(out + 1, trial, size);
    }
  }
}

// The compressed stream as IDAT chunks of IDAT_BYTES, the last one shorter, then IEND.
class ChunkWriter {
 public:
  static constexpr std::size_t IDAT_BYTES = 256 * 1024;
  explicit ChunkWriter(ReplacingFile& file) : file(file) { data.reserve(IDAT_BYTES); }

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

 private:
  bool Chunk(const char* type) {
    std::uint8_t head[8];
    PutBigEndian(static_cast<std::uint32_t>(data.size()), head);
    std::memcpy(head + 4, type, 4);
    std::uint8_t tail[4];
    uLong crc = crc32_z(crc32(0, nullptr, 0), head + 4, 4);
    PutBigEndian(static_cast<std::uint32_t>(crc32_z(crc, data.data(), data.size())), tail);
    const bool written = file.Write(head, sizeof head) && file.Write(data.data(), data.size()) &&
                         file.Write(tail, sizeof tail);
    data.clear();
    return written;
  }
  static void PutBigEndian(std::uint32_t v, std::uint8_t* out) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  }

  ReplacingFile& file;
  std::vector<std::uint8_t> data;
};

// A large picture: libpng writes the header, and the rows are filtered and compressed here, in
// pieces on several threads, since libpng compresses on one. Rows are asked for on this
// thread, in order, as pieces are made.
bool EncodeInPieces(ReplacingFile& file, const PngLayout& layout, const PngRowSource& rows,
                    std::string& error) {
  const std::size_t count = static_cast<std::size_t>(layout.width) * layout.Channels();
  const std::size_t bpp =
      layout.depth == PngDepth::BITS_16 ? 2 * layout.Channels() : layout.Channels();
  const std::size_t rowBytes = count * (layout.depth == PngDepth::BITS_16 ? 2 : 1);
  const int perPiece = static_cast<int>(std::max<std::size_t>(1, PNG_PIECE_BYTES / rowBytes));
  const int threads = std::clamp(layout.threads, 1, PNG_PIECES_IN_FLIGHT - 1);
  ChunkWriter chunks(file);
  ParallelDeflate deflate(
      layout.level, Z_FILTERED, threads, PNG_PIECES_IN_FLIGHT,
      [&chunks](const std::uint8_t* data, std::size_t size) { return chunks.Add(data, size); });
  try {
    std::vector<std::uint16_t> samples(count);
    auto prior = std::make_shared<const std::vector<png_byte>>(rowBytes, 0);  // above row 0
    for (int first = 0; first < layout.height; first += perPiece) {
      const int n = std::min(perPiece, layout.height - first);
      auto raw = std::make_shared<std::vector<png_byte>>(rowBytes * n);
      for (int y = 0; y < n; ++y) {
        rows(first + y, samples.data());
        PackRow(samples.data(), count, layout.depth, raw->data() + rowBytes * y);
      }
      const auto piece = [raw, prior, rowBytes, bpp, n](ParallelDeflate::Bytes& bytes) {
        bytes.resize((rowBytes + 1) * n);
        std::vector<png_byte> trial(rowBytes);
        for (int y = 0; y < n; ++y) {
          const png_byte* above = y == 0 ? prior->data() : raw->data() + rowBytes * (y - 1);
          FilterRow(raw->data() + rowBytes * y, above, rowBytes, bpp,
                    bytes.data() + (rowBytes + 1) * y, trial.data());
        }
      };
      prior = std::make_shared<const std::vector<png_byte>>(raw->end() - rowBytes, raw->end());
      if (!deflate.Add(piece)) break;
    }
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return false;
  }
  if (deflate.Finish() && chunks.End()) return true;
  error = deflate.Error();
  return false;
}

PngWriteResult Failure(const std::string& path, const std::string& why) {
  return {false, "cannot write " + QuotedName(path) + ": " + why};
}

// Why a picture cannot be a PNG, or "".
std::string Unfit(const PngLayout& layout, const PngRowSource& rows) {
  if (layout.width <= 0 || layout.height <= 0 || !rows) return "the picture is empty";
  // PNG rows are limited to what libpng accepts by default.
  if (layout.width > PNG_USER_WIDTH_MAX || layout.height > PNG_USER_HEIGHT_MAX) {
    return "the picture is too large for PNG";
  }
  return "";
}
}  // namespace

PngWriteResult WritePng(const std::string& path, const PngLayout& layout,
                        const PngRowSource& rows) {
  if (const std::string why = Unfit(layout, rows); !why.empty()) return Failure(path, why);
  PngWriteResult result;
  ReplacingFile file(path);
  if (!file.Open(result.error)) return result;
  const std::size_t count = static_cast<std::size_t>(layout.width) * layout.Channels();
  const std::size_t rowBytes = count * (layout.depth == PngDepth::BITS_16 ? 2 : 1);
  const bool oneStream = rowBytes * static_cast<std::size_t>(layout.height) <= PNG_ONE_STREAM_BYTES;
  std::vector<std::uint16_t> samples(oneStream ? count : 0);
  std::vector<png_byte> row(oneStream ? rowBytes : 0);
  PngError error;
  std::string why;
  PngOutput output{&file, nullptr};
  bool encoded =
      Encode(output, layout, oneStream ? &rows : nullptr, samples.data(), row.data(), error);
  if (!encoded) {
    why = error.message;
  } else if (!oneStream) {
    encoded = EncodeInPieces(file, layout, rows, why);
  }
  if (encoded) {
    result.ok = file.Commit(result.error);
    return result;
  }
  if (file.Failed()) return {false, file.Error()};
  return Failure(path, why);
}

PngWriteResult EncodePng(const PngLayout& layout, const PngRowSource& rows,
                         std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::string why = Unfit(layout, rows);
  if (why.empty()) {
    const std::size_t count = static_cast<std::size_t>(layout.width) * layout.Channels();
    std::vector<std::uint16_t> samples(count);
    std::vector<png_byte> row(count * (layout.depth == PngDepth::BITS_16 ? 2 : 1));
    PngOutput output{nullptr, &bytes};
    PngError error;
    if (!Encode(output, layout, &rows, samples.data(), row.data(), error)) why = error.message;
  }
  if (why.empty()) return {true, ""};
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
