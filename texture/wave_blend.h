#pragma once
// The texture's wave blend: t = sin(u / uxIter + uxPhase) + cos(v / vyIter + vyPhase) in double
// precision from 32-bit inputs, one of the two terms rounded to 32 bits first, and each channel
// (1 - t) * high + t * low rounded to 32 bits. The reference functions use the C library's sine
// and cosine; WaveBlendColor and WaveBlendMono give their results to the bit, faster.
#include "host/values.h"
#include "texture/fast_trig.h"

// The texture's four cached wave fields.
struct WaveShape {
  float uxPhase, uxIter, vyPhase, vyIter;
};

// t with the cosine term rounded, as the color and mono blends take it.
double WaveCosineRounded(const WaveShape& w, float u, float v);
// t with the sine term rounded, as the preview takes it: PreviewSine(w, u) + PreviewCosine(w, v).
double WaveSineRounded(const WaveShape& w, float u, float v);
float PreviewSine(const WaveShape& w, float u);
double PreviewCosine(const WaveShape& w, float v);

inline float BlendChannel(double t, float high, float low) {
  return static_cast<float>((1.0 - t) * high + t * low);
}

inline ColorA BlendColors(double t, const Color& high, const Color& low) {
  return {BlendChannel(t, high.r, low.r), BlendChannel(t, high.g, low.g),
          BlendChannel(t, high.b, low.b), 1.0f};
}

// BlendColors(WaveCosineRounded(w, u, v), high, low), on our sine and cosine, fused where the
// CPU has AVX2 and FMA. The shape's fields come one by one, so that the texture hands them from
// its cache in registers: a shape built on the stack would be read back through memory on each
// sample's longest chain of steps.
ColorA WaveBlendColor(float uxPhase, float uxIter, float vyPhase, float vyIter, float u, float v,
                      const Color& high, const Color& low) noexcept;
inline ColorA WaveBlendColor(const WaveShape& w, float u, float v, const Color& high,
                             const Color& low) noexcept {
  return WaveBlendColor(w.uxPhase, w.uxIter, w.vyPhase, w.vyIter, u, v, high, low);
}
// BlendChannel(WaveCosineRounded(w, u, v), high, low), on our sine and cosine.
float WaveBlendMono(float uxPhase, float uxIter, float vyPhase, float vyIter, float u, float v,
                    float high, float low) noexcept;
inline float WaveBlendMono(const WaveShape& w, float u, float v, float high, float low) noexcept {
  return WaveBlendMono(w.uxPhase, w.uxIter, w.vyPhase, w.vyIter, u, v, high, low);
}

// The same with the build named: for tests, which try both. Fused::Yes needs a CPU with
// AVX2 and FMA.
ColorA WaveBlendColorOf(Fused f, const WaveShape& w, float u, float v, const Color& high,
                        const Color& low) noexcept;
float WaveBlendMonoOf(Fused f, const WaveShape& w, float u, float v, float high,
                      float low) noexcept;
