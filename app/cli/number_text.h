#pragma once
// Numbers as users type them on the command line: the whole text must be the number.
#include <cstdint>
#include <string>

#include "host/values.h"

namespace lumatide_host {

// A decimal integer from min to max.
bool ParseInteger(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t& out);
// A finite decimal number, spaces around it allowed, in double precision.
bool ParseNumber(const std::string& text, double& out);
// The same, rounded to the nearest 32-bit float.
bool ParseFloat(const std::string& text, float& out);
// "R,G,B": three finite numbers.
bool ParseColor(const std::string& text, Color& out);
// "#RRGGBB" or "#RGB", an sRGB color, converted to linear.
bool ParseHexColor(const std::string& text, Color& out);

}  // namespace lumatide_host
