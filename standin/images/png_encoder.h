#pragma once
// What WritePng asks of libpng, where the build has it: a picture of at most
// PNG_ONE_STREAM_BYTES of rows is libpng's one stream, as it always was. The Windows build has
// no libpng and writes every picture in pieces, through zlib alone.
#include <string>

#include "standin/images/png_layout.h"
#include "standin/images/png_output.h"

namespace standin {

#ifdef _WIN32
constexpr bool LIBPNG_ONE_STREAM = false;
#else
constexpr bool LIBPNG_ONE_STREAM = true;
#endif

// The largest width or height written, libpng's default limit on both platforms.
constexpr int PNG_MAX_SIDE = 1000000;

// Writes the whole PNG stream of the picture through libpng; false with the reason in error
// (a file that could not take the bytes says why itself).
bool EncodeOneStream(PngOutput& output, const PngLayout& layout, const PngRowBlocks& rows,
                     std::string& error);

}  // namespace standin
