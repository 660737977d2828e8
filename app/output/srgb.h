#pragma once
// The sRGB transfer function, between the encoded values of hex colors and image files and the
// linear values the texture works in, each in [0, 1].
#include <cmath>

namespace lumatide_host {

inline double SrgbToLinear(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

inline double LinearToSrgb(double linear) {
  return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

}  // namespace lumatide_host
