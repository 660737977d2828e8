// Our sine and cosine against the C library's: within one ulp everywhere the texture uses
// them, and the texture's colors and mono values bit for bit the C library road's, also where
// ours and the C library's round to different floats.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/trig_agreement.h"

namespace {
// 10^8 arguments (two a case) in an optimised build, on every core; the sanitizer and debug
// builds, many times slower, try 10^6.
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
constexpr std::uint64_t CASES = 50'000'000;
#else
constexpr std::uint64_t CASES = 500'000;
#endif

TEST(TrigAgreement, TheTexturesArgumentsAgreeWithTheCLibrary) {
  const Disagreements d = CheckCasesOnThreads(CASES, std::thread::hardware_concurrency());
  EXPECT_EQ(d.trig, 0) << d.first;
  EXPECT_EQ(d.blends, 0) << d.first;
}

TEST(TrigAgreement, ArgumentsOffTheFastRoadAreTheCLibrarysOwn) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double x : {0.0, -0.0, 1e-300, -0x1p-41, FAST_TRIG_LIMIT,
                   std::nextafter(FAST_TRIG_LIMIT, inf),
                   -3e9, 1e300, inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
    for (Fused f : Builds()) {
      const bool fused = f == Fused::Yes;
      const double s = fused ? FusedSin(x) : PlainSin(x), c = fused ? FusedCos(x) : PlainCos(x);
      EXPECT_LE(UlpDistance(s, std::sin(x)), std::isfinite(x) ? 1u : 0u) << Name(f) << " " << x;
      EXPECT_LE(UlpDistance(c, std::cos(x)), std::isfinite(x) ? 1u : 0u) << Name(f) << " " << x;
      EXPECT_EQ(std::isnan(s), std::isnan(std::sin(x))) << x;
    }
  }
}

// Coordinates v and phases p where the cosine of p + v lies within a few ulps of the midpoint
// between two floats, one set per float midpoint tried: where ours and the C library's round
// to different floats, the blends must still give the C library's.
struct NearMidpoint {
  float v, phase;
};

std::vector<NearMidpoint> CosinesNearMidpoints(Fused f, int tries) {
  std::vector<NearMidpoint> found;
  for (int i = 0; i < tries; ++i) {
    const float below = 0.05f + 0.9f * static_cast<float>(i) / static_cast<float>(tries);
    const double midpoint = (static_cast<double>(below) + std::nextafter(below, 1.0f)) / 2;
    const double b0 = std::acos(midpoint);
    const float phase = static_cast<float>(b0);
    float v = static_cast<float>(b0 - phase);
    for (int step = 0; step < 16; ++step, v = std::nextafter(v, -1.0f)) {
      const double b = static_cast<double>(v) + phase;
      const double ours = f == Fused::Yes ? FusedCos(b) : PlainCos(b);
      if (static_cast<float>(ours) != static_cast<float>(std::cos(b))) found.push_back({v, phase});
    }
  }
  return found;
}

TEST(TrigAgreement, CosinesThatRoundToAnotherFloatStillGiveTheCLibrarysBlend) {
  for (Fused f : Builds()) {
    const std::vector<NearMidpoint> cases = CosinesNearMidpoints(f, 20000);
    EXPECT_GT(cases.size(), 10u) << Name(f) << ": the search should find such cosines";
    for (const NearMidpoint& c : cases) {
      const WaveShape w{1.5f, 0.1f, c.phase, 1.0f};
      const Color high(0.8f, 0.2f, 0.7f), low(1.0f, 0.0f, 0.0f);
      const double t = WaveCosineRounded(w, 0.3f, c.v);
      EXPECT_TRUE(SameBits(WaveBlendColorOf(f, w, 0.3f, c.v, high, low), BlendColors(t, high, low)))
          << Name(f) << " v " << c.v << " phase " << c.phase;
      EXPECT_TRUE(SameBits(WaveBlendMonoOf(f, w, 0.3f, c.v, 0.25f, 0.5f),
                           BlendChannel(t, 0.25f, 0.5f)));
    }
  }
}

// With cos = 1 (v = 0, phase 0), High 0 and Low 1, a channel is fl(sin + 1) rounded to a
// float: sines near the midpoints of floats in [1, 2) make ours and the C library's channel
// differ unless the channel check sends them down the C library's road.
TEST(TrigAgreement, ChannelsThatRoundToAnotherFloatStillGiveTheCLibrarys) {
  for (Fused f : Builds()) {
    int differing = 0;
    for (int i = 0; i < 20000; ++i) {
      const float below = 1.05f + 0.9f * static_cast<float>(i) / 20000;
      const double midpoint = (static_cast<double>(below) + std::nextafter(below, 2.0f)) / 2;
      const double a0 = std::asin(midpoint - 1.0);
      const float phase = static_cast<float>(a0);
      float u = static_cast<float>(a0 - phase);
      for (int step = 0; step < 16; ++step, u = std::nextafter(u, -1.0f)) {
        const WaveShape w{phase, 1.0f, 0.0f, 1.0f};
        const double a = static_cast<double>(u) + phase;
        const double ours = (f == Fused::Yes ? FusedSin(a) : PlainSin(a)) + 1.0;
        const double t = WaveCosineRounded(w, u, 0.0f);
        differing += BlendChannel(ours, 0.0f, 1.0f) != BlendChannel(t, 0.0f, 1.0f);
        const Color high(0.0f, 0.0f, 0.0f), low(1.0f, 1.0f, 1.0f);
        EXPECT_TRUE(SameBits(WaveBlendColorOf(f, w, u, 0.0f, high, low), BlendColors(t, high, low)))
            << Name(f) << " u " << u << " phase " << phase;
      }
    }
    EXPECT_GT(differing, 10) << Name(f) << ": the search should find such channels";
  }
}
}  // namespace
