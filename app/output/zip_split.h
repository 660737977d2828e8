#pragma once
// The byte work of OpenEXR's ZIP on the CPU's vector unit, chosen at run time among the
// instruction sets the CPU has: a row's 32-bit float samples split into the block's two
// halves, and the predictor over the split bytes. The same bytes as one byte at a time.
#include <cstddef>
#include <cstdint>

#include "host/values.h"

namespace lumatide_host {

// The channels of width pixels, each channel's floats (little-endian) in turn, split: of every
// sample's four bytes the first and third go to evens, the second and fourth to odds, two
// bytes a sample each from at on. offsets: where each channel's float lies in a ColorA, in the
// file's order; count of them (1 to 4).
void SplitFloatRow(const ColorA* row, int width, const std::size_t* offsets, int count,
                   std::size_t at, std::uint8_t* evens, std::uint8_t* odds);

// ZIP's predictor: out[0] = in[0], then each byte's difference from the one before it, plus
// 128, modulo 256; size bytes (at least 1), in and out apart.
void PredictZipBytes(const std::uint8_t* in, std::size_t size, std::uint8_t* out);

}  // namespace lumatide_host
