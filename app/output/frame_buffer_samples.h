#pragma once
// Channels as a frame buffer stores them, a row at a time on the CPU's vector unit, chosen at
// run time among the instruction sets the CPU has (SSE4, AVX2, AVX-512, or one at a time on any
// other).
#include <cstddef>
#include <cstdint>

namespace lumatide_host {

// One channel as a frame buffer stores it: clamped into [0, 1] (not a number counts as 0),
// then floor(c * (2^bits - 1) + 0.5) in double precision, so 0.5 gives 128 of 8 bits and 1
// gives 255. With srgb the clamped value is sRGB-encoded first.
std::uint16_t FrameBufferChannel(float c, int bits = 8, bool srgb = false);

// count channels, each as FrameBufferChannel(c, bits) gives it (clamped, no sRGB), into out as
// PNG stores samples: a byte each for 8 bits, two for 16, the high one first.
void PackFrameBufferChannels(const float* channels, std::size_t count, int bits,
                             std::uint8_t* out);

}  // namespace lumatide_host
