#include "texture/wave_blend.h"

#include <immintrin.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "texture/cpu_features.h"
#include "texture/fast_trig.h"

// Why the fast blends give the C library's floats. Our sine and cosine lie within
// TRIG_AGREEMENT (E) of the C library's. Three checks, each monotone in its input, then
// prove that every value the C library's functions could have given leads to the same float:
// 1. The cosine's rounding to 32 bits: every double within E of our cosine rounds to the same
//    float, so the C library's cosine gives the same 32-bit term.
// 2. The signs of t and 1 - t: they lie farther than SIGN_CLEARANCE from 0, which is more than
//    t can move (E plus one rounding of t), so channels whose inputs are both zero keep their
//    sign of zero.
// 3. Each channel: (1 - t) * high + t * low moves by less than (|high| + |low|) * 2^-46.5
//    when t moves by E plus its rounding (each of the four roundings on the way adds at most
//    an ulp of its result, |t| <= 2 + E); every double within CHANNEL_MARGIN times
//    (|high| + |low|) of ours, a quarter more than that bound and its own rounding, rounds to
//    the same float.
// A check that fails, about once in millions of samples, sends the sample to the C library's
// road. Inputs that are not numbers or infinite fail check 3 (the margin is not a number).
namespace {
constexpr double SIGN_CLEARANCE = 0x1p-46;
constexpr double CHANNEL_MARGIN = 0x1p-44;

// Up to three channels, checked together.
typedef double Doubles4 __attribute__((vector_size(32)));
typedef float Floats4 __attribute__((vector_size(16)));
typedef std::int32_t Ints4 __attribute__((vector_size(16)));
typedef std::int64_t Longs4 __attribute__((vector_size(32)));

double UArgument(const WaveShape& w, float u) {
  return static_cast<double>(u) / w.uxIter + w.uxPhase;
}

double VArgument(const WaveShape& w, float v) {
  return static_cast<double>(v) / w.vyIter + w.vyPhase;
}

// The C library's road, out of line so that the fast road keeps its registers.
[[gnu::noinline, gnu::cold]] ColorA LibcColor(const WaveShape& w, float u, float v,
                                              const Color& high, const Color& low) {
  return BlendColors(WaveCosineRounded(w, u, v), high, low);
}

[[gnu::noinline, gnu::cold]] float LibcMono(const WaveShape& w, float u, float v, float high,
                                            float low) {
  return BlendChannel(WaveCosineRounded(w, u, v), high, low);
}

// The fast blends twice from one source: for any x86-64 CPU, and for CPUs with AVX2 and FMA,
// where both the sine and cosine and the checks run on the wider vectors. FUSED picks one.
namespace plain {
constexpr Fused F = Fused::No;
#include "texture/wave_blend_kernel.inc"
}  // namespace plain

#pragma GCC push_options
#pragma GCC target("avx2,fma")
namespace fused {
constexpr Fused F = Fused::Yes;
#include "texture/wave_blend_kernel.inc"
}  // namespace fused
#pragma GCC pop_options

const bool FUSED = CpuHasAvx2Fma();
}  // namespace

double WaveCosineRounded(const WaveShape& w, float u, float v) {
  return std::sin(UArgument(w, u)) + static_cast<float>(std::cos(VArgument(w, v)));
}

double WaveSineRounded(const WaveShape& w, float u, float v) {
  return PreviewSine(w, u) + PreviewCosine(w, v);
}

float PreviewSine(const WaveShape& w, float u) {
  return static_cast<float>(std::sin(UArgument(w, u)));
}

double PreviewCosine(const WaveShape& w, float v) { return std::cos(VArgument(w, v)); }

ColorA WaveBlendColorOf(Fused f, const WaveShape& w, float u, float v, const Color& high,
                        const Color& low) noexcept {
  return f == Fused::Yes
             ? fused::BlendColor(w.uxPhase, w.uxIter, w.vyPhase, w.vyIter, u, v, high, low)
             : plain::BlendColor(w.uxPhase, w.uxIter, w.vyPhase, w.vyIter, u, v, high, low);
}

float WaveBlendMonoOf(Fused f, const WaveShape& w, float u, float v, float high,
                      float low) noexcept {
  return f == Fused::Yes
             ? fused::BlendMono(w.uxPhase, w.uxIter, w.vyPhase, w.vyIter, u, v, high, low)
             : plain::BlendMono(w.uxPhase, w.uxIter, w.vyPhase, w.vyIter, u, v, high, low);
}

ColorA WaveBlendColor(float uxPhase, float uxIter, float vyPhase, float vyIter, float u, float v,
                      const Color& high, const Color& low) noexcept {
  return FUSED ? fused::BlendColor(uxPhase, uxIter, vyPhase, vyIter, u, v, high, low)
               : plain::BlendColor(uxPhase, uxIter, vyPhase, vyIter, u, v, high, low);
}

float WaveBlendMono(float uxPhase, float uxIter, float vyPhase, float vyIter, float u, float v,
                    float high, float low) noexcept {
  return FUSED ? fused::BlendMono(uxPhase, uxIter, vyPhase, vyIter, u, v, high, low)
               : plain::BlendMono(uxPhase, uxIter, vyPhase, vyIter, u, v, high, low);
}
