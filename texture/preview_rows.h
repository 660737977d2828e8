#pragma once
// The preview bitmap's pixel loop on the CPU's vector unit, chosen at run time among the
// instruction sets the CPU has (SSE4, AVX2, AVX-512, or one lane at a time on any other).
#include <cstddef>
#include <cstdint>

#include "host/values.h"

// One row of the preview: t = sines[x] + rowCosine in double precision; each channel
// (1 - t) * high + t * low rounded to 32 bits, clamped into [0, 1] (not a number is 0), times
// 65535 truncated; alpha 0xFFFF. Pixel x goes to pixels[x] as r | g << 16 | b << 32 | a << 48,
// the order of a BMM_Color_64's channels in memory.
void PreviewRow(const float* sines, std::size_t count, double rowCosine, const Color& high,
                const Color& low, std::uint64_t* pixels);
