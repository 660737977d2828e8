#pragma once
// PNG files: gray, RGB or RGBA, 8 or 16 bits a sample, rows top first. The
// picture goes to a new file beside the target that is renamed over it once complete, so a
// failed write leaves no partial file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/bitmap.h"
#include "standin/images/png_layout.h"

namespace standin {

struct PngWriteResult {
  bool ok = false;
  std::string error;  // one line saying what failed, when not ok
};

// A picture whose rows take at most this many bytes is compressed as one stream, by libpng
// alone, as it always was. A larger one, and every one where the build has no libpng
// (Windows), is filtered and compressed in pieces of about PNG_PIECE_BYTES of rows on several
// threads, at most PNG_PIECES_IN_FLIGHT pieces at once; its bytes are the same whatever the
// number of threads.
constexpr std::size_t PNG_ONE_STREAM_BYTES = std::size_t{4} << 20;
constexpr std::size_t PNG_PIECE_BYTES = std::size_t{1} << 20;
constexpr int PNG_PIECES_IN_FLIGHT = 24;
// The rows of at most this many pieces, one a thread, are asked of the source at once: enough
// for a source that makes rows on threads of its own to share out.
constexpr int PNG_PIECES_PER_BLOCK = 8;

HOST_API PngWriteResult WritePng(const std::string& path, const PngLayout& layout,
                                 const PngRowSource& rows);

HOST_API PngWriteResult WritePng(const std::string& path, const PngLayout& layout,
                                 const PngRowBlocks& rows);

// The same PNG into memory, on the caller's thread (as libpng's one stream where the build has
// libpng), for pictures that are sent rather than stored. bytes holds the file's bytes when ok, nothing otherwise.
HOST_API PngWriteResult EncodePng(const PngLayout& layout, const PngRowSource& rows,
                                  std::vector<std::uint8_t>& bytes);

// The host's 64-bit pixels, width x height of them rows top first, as a 16-bit RGBA PNG.
HOST_API PngWriteResult WritePng16(const std::string& path, int width, int height,
                                   const BMM_Color_64* pixels);

}  // namespace standin
