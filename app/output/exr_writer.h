#pragma once
// Rendered pictures as OpenEXR: float channels, the values exactly as given (to the half's
// rounding), unclamped.
#include <cstdint>
#include <string>

#include "app/output/picture.h"
#include "host/values.h"
#include "standin/files/replacing_file.h"

namespace lumatide_host {

// Writes the picture into file, opened and not yet committed, as options say; false with a
// one-line error.
bool WriteExr(standin::ReplacingFile& file, const std::string& path, const PictureOptions& options,
              int width, int height, const PixelBands& pixels, std::string& error);

// Whether the picture's blocks are made here, rendered, compressed and written a block at a
// time on every thread (WriteExrBlocks): ZIP and ZIPS, deflated by libdeflate. The others are
// OpenEXR's own, written from bands (WriteExr).
bool WritesExrBlocks(const PictureOptions& options);

// Writes the picture into file as WriteExr does, each block's rows rendered by rows on one of
// threads threads, which compress it at once; blocks are written in order as they complete.
// The blocks held at once, rendered or compressed, take at most about budget bytes.
bool WriteExrBlocks(standin::ReplacingFile& file, const std::string& path,
                    const PictureOptions& options, int width, int height, int threads,
                    const PixelRows& rows, std::uint64_t budget, std::string& error);

// False where the build has no OpenEXR library (Windows, for now): WriteExr then refuses every
// picture, and the options refuse .exr files before anything is rendered.
bool WritesExr();

// Threads OpenEXR compresses blocks on, for every later write; 1 compresses on the caller's.
void SetWriterThreads(int threads);

}  // namespace lumatide_host
