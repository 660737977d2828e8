#pragma once
// The wave blend worked out independently of the texture, to the precision the texture
// promises: double arithmetic from 32-bit inputs, one term rounded to 32 bits, 32-bit results.
#include <cmath>
#include <cstdint>

#include "host/values.h"
#include "texture/lumatide_params.h"

struct WaveParams {
  Color high = LUMATIDE_PARAMS[PARAM_HIGH].defaultColor;
  Color low = LUMATIDE_PARAMS[PARAM_LOW].defaultColor;
  float uxPhase = LUMATIDE_PARAMS[PARAM_UX_PHASE].defaultValue;
  float uxIter = LUMATIDE_PARAMS[PARAM_UX_ITER].defaultValue;
  float vyPhase = LUMATIDE_PARAMS[PARAM_VY_PHASE].defaultValue;
  float vyIter = LUMATIDE_PARAMS[PARAM_VY_ITER].defaultValue;
};

inline float Blend(double t, float high, float low) {
  return static_cast<float>((1.0 - t) * high + t * low);
}

// What EvaluateColor gives at (u, v): the cosine term rounded to 32 bits.
inline ColorA RenderedColor(const WaveParams& p, float u, float v) {
  const double t = std::sin(static_cast<double>(u) / p.uxIter + p.uxPhase) +
                   static_cast<float>(std::cos(static_cast<double>(v) / p.vyIter + p.vyPhase));
  return {Blend(t, p.high.r, p.low.r), Blend(t, p.high.g, p.low.g), Blend(t, p.high.b, p.low.b),
          1.0f};
}

// What PreviewColor gives at (u, v): the sine term rounded to 32 bits.
inline ColorA PreviewedColor(const WaveParams& p, float u, float v) {
  const double t = static_cast<float>(std::sin(static_cast<double>(u) / p.uxIter + p.uxPhase)) +
                   std::cos(static_cast<double>(v) / p.vyIter + p.vyPhase);
  return {Blend(t, p.high.r, p.low.r), Blend(t, p.high.g, p.low.g), Blend(t, p.high.b, p.low.b),
          1.0f};
}

// The renderer's sample of pixel (x, y) in a width x height picture, rounded once to 32 bits.
inline float PixelU(int x, int width) { return static_cast<float>((x + 0.5) / width); }
inline float PixelV(int y, int height) { return static_cast<float>(1.0 - (y + 0.5) / height); }

// A frame buffer's 8 bits: clamp into [0, 1] (not a number is 0), then round c * 255.
inline std::uint8_t Channel8(float c) {
  if (!(c > 0.0f)) return 0;
  return static_cast<std::uint8_t>(std::floor(std::fmin(c, 1.0f) * 255.0 + 0.5));
}

// The preview's 16 bits: clamp into [0, 1] (not a number is 0), then c * 65535 truncated.
inline std::uint16_t Channel16(float c) {
  if (!(c > 0.0f)) return 0;
  return static_cast<std::uint16_t>(std::fmin(c, 1.0f) * 65535.0);
}
