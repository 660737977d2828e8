#pragma once
// Our double sine and cosine, several times faster than the C library's and within one unit in
// the last place (ulp) of it: a Cody-Waite reduction by pi/2 for |x| <= FAST_TRIG_LIMIT, the C
// library's own beyond it, and minimax polynomials on [-pi/4, pi/4]. The wave needs the sine of
// one argument and the cosine of another, so they come as a pair, in two builds: Fused, both in
// the lanes of one vector with multiply-adds of one rounding (for CPUs with AVX2 and FMA), and
// Plain, scalar, which runs anywhere. Neither is correctly rounded, so a caller that must
// reproduce the C library's results to the bit checks them against TRIG_AGREEMENT (see
// wave_blend.cpp).
#include <immintrin.h>

#include <bit>
#include <cmath>
#include <cstdint>

// The reduction's multiples of pi/2 stay below 2^20, where k * PIO2_HI is exact.
constexpr double FAST_TRIG_LIMIT = 0x1p20;

// How far apart our result and the C library's may lie, at most, for any argument: ours is
// within 0.8 ulp of the true value, the C library's within 1 ulp, and the values are at most 1
// in magnitude, so 2^-52 would do; the bound is taken 16 times wider.
constexpr double TRIG_AGREEMENT = 0x1p-48;

// The attribute that compiles a function for CPUs with AVX2 and FMA.
#define LUMATIDE_FMA_TARGET __attribute__((target("avx2,fma")))

enum class Fused { No, Yes };

// sin a and cos b.
struct SinCos {
  double sinA, cosB;
};

namespace fast_trig {
// pi/2 for the plain reduction: two parts of 33 significant bits, so k * part is exact for
// |k| < 2^20, and the rest; together they hold pi/2 to 2^-122.
constexpr double PIO2_HI = 0x1.921fb544p+0;
constexpr double PIO2_MID = 0x1.0b4611a6p-34;
constexpr double PIO2_LO = 0x1.3198a2e037073p-69;
// pi/2 for the fused reduction: the double nearest it and two more doubles, to 2^-163.
constexpr double PIO2 = 0x1.921fb54442d18p+0;
constexpr double PIO2_TAIL = 0x1.1a62633145c07p-54;
constexpr double PIO2_TAIL2 = -0x1.f1976b7ed8fbcp-110;
constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;
// Adding 1.5 * 2^52 rounds to an integer, held in the low bits of the sum.
constexpr double ROUNDING_SHIFT = 0x1.8p52;
// Below this the steps that split the reduced argument into two parts need not be exact: the
// C library takes over. For the texture's arguments that is about one in 10^9.
constexpr double TINY_REDUCED = 0x1p-32;

// Minimax on |r| <= pi/4 * (1 + 2^-18), from a Remez run at 256 bits (relative error of the
// approximation 2^-57.9 for the sine, 2^-64 for the cosine):
// sin r = r + r^3 * S(r^2), cos r = 1 - r^2 / 2 + r^4 * C(r^2).
constexpr double S1 = -0x1.5555555555548p-3, S2 = 0x1.111111110f7d0p-7,
                 S3 = -0x1.a01a019bfde63p-13, S4 = 0x1.71de3567cc5f3p-19,
                 S5 = -0x1.ae5e5a8c5eb98p-26, S6 = 0x1.5d8fd0376ed73p-33;
constexpr double C1 = 0x1.555555555554bp-5, C2 = -0x1.6c16c16c14f91p-10,
                 C3 = 0x1.a01a019c8447ep-16, C4 = -0x1.27e4f7eabf3b8p-22,
                 C5 = 0x1.1ee9d7b110208p-29, C6 = -0x1.8fa49801de745p-37;

// x = k * pi/2 + (hi + lo), |hi + lo| <= pi/4 (a hair more where k rounds), |lo| <= ulp(hi).
struct Reduced {
  double hi, lo;
  std::uint64_t quadrant;  // k mod 4, in the low bits
};

// False where the fast road does not hold: |x| beyond the limit, not a number, or x so close to
// a multiple of pi/2 that the reduced argument needs more care.
[[gnu::always_inline]] inline bool ReducePlain(double x, Reduced& out) {
  if (!(std::fabs(x) <= FAST_TRIG_LIMIT)) return false;
  const double shifted = x * TWO_OVER_PI + ROUNDING_SHIFT;
  const double k = shifted - ROUNDING_SHIFT;
  out.quadrant = std::bit_cast<std::uint64_t>(shifted);
  const double r1 = x - k * PIO2_HI;  // exact: k * PIO2_HI is exact and lies near x
  const double p2 = k * PIO2_MID;     // exact
  // r1 - p2 as r2 + e2 exactly (Knuth's two-sum; either may be the larger).
  const double r2 = r1 - p2;
  const double back = r2 - r1;
  const double e2 = (r1 - (r2 - back)) + (-p2 - back);
  if (!(std::fabs(r2) >= TINY_REDUCED)) return false;
  const double tail = e2 - k * PIO2_LO;
  // |tail| < 2^-45 < |r2|: the fast two-sum puts it under one ulp of hi.
  out.hi = r2 + tail;
  out.lo = tail - (out.hi - r2);
  return true;
}

// c[0] + z c[1] + z^2 c[2] + ..., by Horner's rule.
[[gnu::always_inline]] inline double Horner(double z, const double (&c)[6]) {
  double p = c[5];
  for (int i = 4; i >= 0; --i) p = z * p + c[i];
  return p;
}

// sin(hi + lo) = sin hi + lo cos hi + O(lo^2), with cos hi ~ 1 - hi^2 / 2 in the small term.
inline double SinKernelPlain(double hi, double lo) {
  const double z = hi * hi;
  const double s = Horner(z, {S1, S2, S3, S4, S5, S6});
  const double small = (-0.5 * z) * lo + lo;
  return hi + ((hi * z) * s + small);
}

// cos(hi + lo) = cos hi - lo sin hi + O(lo^2). 1 - z/2 is split into its rounded value and the
// error of that rounding, which is exact.
inline double CosKernelPlain(double hi, double lo) {
  const double z = hi * hi;
  const double c = Horner(z, {C1, C2, C3, C4, C5, C6});
  const double half = 0.5 * z;
  const double w = 1.0 - half;
  return w + ((z * z) * c + (((1.0 - w) - half) - hi * lo));
}

// sin(k pi/2 + r) for the quadrant k mod 4.
[[gnu::always_inline]] inline double SinOfQuadrantPlain(const Reduced& r, std::uint64_t quadrant) {
  const double v = (quadrant & 1) ? CosKernelPlain(r.hi, r.lo) : SinKernelPlain(r.hi, r.lo);
  return (quadrant & 2) ? -v : v;
}

// The six coefficients for two lanes, each lane the sine's (S) or the cosine's (C).
struct KernelCoefficients {
  alignas(16) double lanes[6][2];
};
constexpr KernelCoefficients KernelPair(bool cos0, bool cos1) {
  const double s[6] = {S1, S2, S3, S4, S5, S6}, c[6] = {C1, C2, C3, C4, C5, C6};
  KernelCoefficients k{};
  for (int i = 0; i < 6; ++i) {
    k.lanes[i][0] = cos0 ? c[i] : s[i];
    k.lanes[i][1] = cos1 ? c[i] : s[i];
  }
  return k;
}
// By a movemask of which lanes take the cosine's: bit 0 lane 0, bit 1 lane 1.
inline constexpr KernelCoefficients KERNEL_PAIRS[4] = {
    KernelPair(false, false), KernelPair(true, false), KernelPair(false, true),
    KernelPair(true, true)};

// The same steps as the plain build, a in lane 0 and b in lane 1, with no branch but the one
// that gives up (false) where either lane leaves the fast road. The reduction takes pi/2
// as three doubles: x - k * PIO2 is a multiple of 2^-53 below 1, so exact; hi is then within a
// factor 2 of it, so their difference is exact, and lo is hi's rounding error to within an ulp
// of lo. Each lane's quadrant picks the polynomial it needs before the reduction ends; the
// polynomial goes by Estrin's scheme, which shortens the chain of dependent steps. With FMA the
// cosine also keeps the rounding error of z = hi^2.
LUMATIDE_FMA_TARGET inline bool SinCosFused(double a, double b, SinCos& out) {
  const __m128d x = _mm_set_pd(b, a);
  const __m128d signBit = _mm_set1_pd(-0.0);
  const __m128d shifted =
      _mm_fmadd_pd(x, _mm_set1_pd(TWO_OVER_PI), _mm_set1_pd(ROUNDING_SHIFT));
  const __m128d k = _mm_sub_pd(shifted, _mm_set1_pd(ROUNDING_SHIFT));
  const __m128d r1 = _mm_fnmadd_pd(k, _mm_set1_pd(PIO2), x);
  const __m128d onRoad =
      _mm_and_pd(_mm_cmp_pd(_mm_andnot_pd(signBit, x), _mm_set1_pd(FAST_TRIG_LIMIT), _CMP_LE_OQ),
                 _mm_cmp_pd(_mm_andnot_pd(signBit, r1), _mm_set1_pd(TINY_REDUCED), _CMP_GE_OQ));
  if (_mm_movemask_pd(onRoad) != 3) return false;

  // cos b = sin(b + pi/2): lane 1 one quadrant on. Odd quadrants take the cosine's kernel.
  const __m128i quadrant = _mm_add_epi64(_mm_castpd_si128(shifted), _mm_set_epi64x(1, 0));
  const __m128i one = _mm_set1_epi64x(1);
  const __m128d odd = _mm_castsi128_pd(_mm_cmpeq_epi64(_mm_and_si128(quadrant, one), one));
  const __m128d sign =
      _mm_castsi128_pd(_mm_slli_epi64(_mm_and_si128(quadrant, _mm_set1_epi64x(2)), 62));
  // The coefficients for this pair of kernels, one row of the table by the lanes' parities.
  const KernelCoefficients& coefficient = KERNEL_PAIRS[_mm_movemask_pd(odd)];
  auto pick = [&coefficient](int i) LUMATIDE_FMA_TARGET {
    return _mm_load_pd(coefficient.lanes[i]);
  };

  const __m128d hi = _mm_fnmadd_pd(k, _mm_set1_pd(PIO2_TAIL), r1);
  const __m128d lo = _mm_fnmadd_pd(
      k, _mm_set1_pd(PIO2_TAIL2), _mm_fnmadd_pd(k, _mm_set1_pd(PIO2_TAIL), _mm_sub_pd(r1, hi)));
  const __m128d z = _mm_mul_pd(hi, hi);
  const __m128d zz = _mm_mul_pd(z, z);
  const __m128d p01 = _mm_fmadd_pd(z, pick(1), pick(0));
  const __m128d p23 = _mm_fmadd_pd(z, pick(3), pick(2));
  const __m128d p45 = _mm_fmadd_pd(z, pick(5), pick(4));
  const __m128d p = _mm_fmadd_pd(zz, _mm_fmadd_pd(zz, p45, p23), p01);

  // sin: hi + (hi z) p + (lo - z/2 lo).
  const __m128d smallS = _mm_fmadd_pd(_mm_mul_pd(_mm_set1_pd(-0.5), z), lo, lo);
  // cos: w + z^2 p + (1 - w - z/2) - hi lo - (hi^2 - z) / 2, w = 1 - z/2.
  const __m128d half = _mm_mul_pd(_mm_set1_pd(0.5), z);
  const __m128d w = _mm_sub_pd(_mm_set1_pd(1.0), half);
  const __m128d halfError = _mm_sub_pd(_mm_sub_pd(_mm_set1_pd(1.0), w), half);
  const __m128d smallC = _mm_fmadd_pd(_mm_set1_pd(-0.5), _mm_fmsub_pd(hi, hi, z),
                                      _mm_fnmadd_pd(hi, lo, halfError));
  const __m128d base = _mm_blendv_pd(hi, w, odd);
  const __m128d scale = _mm_blendv_pd(_mm_mul_pd(hi, z), zz, odd);
  const __m128d small = _mm_blendv_pd(smallS, smallC, odd);
  const __m128d v = _mm_xor_pd(_mm_add_pd(base, _mm_fmadd_pd(scale, p, small)), sign);
  out = {_mm_cvtsd_f64(v), _mm_cvtsd_f64(_mm_unpackhi_pd(v, v))};
  return true;
}
}  // namespace fast_trig

// sin a and cos b by the build named, or false where they leave the fast road (the caller
// then takes the C library's). Fused::Yes only where the CPU has AVX2 and FMA, from a function
// compiled for them.
template <Fused F>
[[gnu::always_inline]] inline bool FastSinCos(double a, double b, SinCos& out) {
  if constexpr (F == Fused::Yes) {
    return fast_trig::SinCosFused(a, b, out);
  } else {
    fast_trig::Reduced ra, rb;
    if (!fast_trig::ReducePlain(a, ra) || !fast_trig::ReducePlain(b, rb)) return false;
    // cos b = sin(b + pi/2): one quadrant on.
    out = {fast_trig::SinOfQuadrantPlain(ra, ra.quadrant),
           fast_trig::SinOfQuadrantPlain(rb, rb.quadrant + 1)};
    return true;
  }
}
