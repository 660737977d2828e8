#pragma once
// PNG's five row filters on the CPU's vector unit, chosen at run time among the instruction sets
// the CPU has (SSE4, AVX2, AVX-512, or a byte at a time on any other), each giving the bytes
// the filter's definition gives.
#include <cstddef>
#include <cstdint>

#include "host/host_api.h"

namespace standin {

// One row of size bytes filtered as libpng chooses by default: the filter (None, Sub, Up,
// Average, Paeth) whose bytes, as signed bytes, sum smallest in magnitude, the first such on a
// tie; with quick, Sub, as libpng does when told to use that filter alone. out takes the
// filter's type and then size bytes. prior is the row above (zeros above the first); bpp is the
// bytes of a pixel, 1 to 8.
HOST_API void FilterPngRow(const std::uint8_t* row, const std::uint8_t* prior, std::size_t size,
                           std::size_t bpp, bool quick, std::uint8_t* out);

}  // namespace standin
