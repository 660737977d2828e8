#pragma once
// The pixels with a sample that is not a number, which a picture's reader should hear of: a
// PNG stores such a sample as 0. Counted on the vector unit, chosen at run time among the
// instruction sets the CPU has, as each rendered row is finished.
#include <cstddef>
#include <cstdint>

#include "host/values.h"

namespace lumatide_host {

// Of count pixels from pixels on, those with at least one sample (of r, g, b, a) that is not a
// number, whatever its sign or payload; an infinity is a number.
std::uint64_t NotNumberPixels(const ColorA* pixels, std::size_t count);

}  // namespace lumatide_host
