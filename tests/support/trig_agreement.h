#pragma once
// Our sine, cosine and wave blends against the C library's, over a stream of cases, each with
// one argument for the sine and one for the cosine: the range the texture meets, the boundaries
// of the reduction by pi/2, and beyond its limit. Case i is the same on every run and in every
// thread.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "texture/cpu_features.h"
#include "texture/fast_trig.h"
#include "texture/wave_blend.h"

// One of the pair alone, as the texture takes it: ours on the fast road, the C library's off
// it. The other argument is on the fast road, so that the pair's road is this one's.
template <Fused F>
[[gnu::always_inline]] inline double SinAlone(double x) {
  SinCos r;
  return FastSinCos<F>(x, 1.0, r) ? r.sinA : std::sin(x);
}
template <Fused F>
[[gnu::always_inline]] inline double CosAlone(double x) {
  SinCos r;
  return FastSinCos<F>(1.0, x, r) ? r.cosB : std::cos(x);
}
LUMATIDE_FMA_TARGET inline double FusedSin(double x) { return SinAlone<Fused::Yes>(x); }
LUMATIDE_FMA_TARGET inline double FusedCos(double x) { return CosAlone<Fused::Yes>(x); }
inline double PlainSin(double x) { return SinAlone<Fused::No>(x); }
inline double PlainCos(double x) { return CosAlone<Fused::No>(x); }

// The builds this CPU can run.
inline std::vector<Fused> Builds() {
  if (CpuHasAvx2Fma()) return {Fused::No, Fused::Yes};
  return {Fused::No};
}

inline const char* Name(Fused f) { return f == Fused::Yes ? "fused" : "plain"; }

// Representable doubles from a to b.
inline std::uint64_t UlpDistance(double a, double b) {
  auto ordered = [](double d) {
    const auto bits = std::bit_cast<std::int64_t>(d);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
  };
  const std::int64_t x = ordered(a), y = ordered(b);
  return x > y ? static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(y)
               : static_cast<std::uint64_t>(y) - static_cast<std::uint64_t>(x);
}

inline bool SameBits(const ColorA& a, const ColorA& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
inline bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

struct AgreementCase {
  WaveShape wave;
  float u, v;
  Color high, low;
};

// The texture's own argument for a coordinate.
inline double Argument(float c, float iter, float phase) {
  return static_cast<double>(c) / iter + phase;
}

class CaseStream {
 public:
  explicit CaseStream(std::uint64_t i) : state(i * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

  std::uint64_t Next() {  // SplitMix64
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }
  float Uniform(double lo, double hi) { return static_cast<float>(lo + (hi - lo) * Unit()); }

  // A coordinate and a phase that put the argument (iteration 1) within a few hundred ulps of
  // (k + half / 2) * pi/2, on either side, for some k below the reduction's limit.
  void NearBoundary(float& c, float& phase) {
    const long double k = static_cast<long double>(Next() % 667000) + (Next() & 1) * 0.5L;
    const long double target = k * 1.57079632679489661923132169163975144L;
    phase = static_cast<float>(target);
    c = static_cast<float>(target - phase);
    const double ulp = std::fabs(std::nextafter(c, 1.0f) - c);
    c = static_cast<float>(c + (static_cast<double>(Next() % 512) - 256.0) * ulp);
  }

  Color Colors() {
    auto channel = [&]() -> float {
      switch (Next() % 8) {
        case 0: return 0.0f;
        case 1: return -0.0f;
        case 2: return Uniform(-3.0, 3.0);
        case 3: return 1.0f;
        default: return Uniform(0.0, 1.0);
      }
    };
    const float r = channel(), g = channel();
    return {r, g, channel()};
  }

  AgreementCase Case(std::uint64_t family) {
    AgreementCase c{};
    switch (family % 4) {
      case 0: case 1: {  // what renders meet: coordinates around [0, 1], any iteration and phase
        auto iter = [&] {
          const float m = static_cast<float>(std::exp2(Uniform(-8.0, 8.0)));
          return (Next() & 1) ? -m : m;
        };
        c.wave = {Uniform(-64.0, 64.0), iter(), Uniform(-64.0, 64.0), iter()};
        c.u = Uniform(-2.0, 3.0);
        c.v = Uniform(-2.0, 3.0);
        break;
      }
      case 2:  // the reduction's quadrant edges and the near-multiples of pi/2
        c.wave.uxIter = c.wave.vyIter = 1.0f;
        NearBoundary(c.u, c.wave.uxPhase);
        NearBoundary(c.v, c.wave.vyPhase);
        break;
      default: {  // large arguments, across the reduction's limit
        c.wave = {static_cast<float>(std::exp2(Uniform(0.0, 31.0))), Uniform(0.01, 1.0),
                  static_cast<float>(std::exp2(Uniform(0.0, 31.0))), Uniform(0.01, 1.0)};
        if (Next() & 1) c.wave.uxPhase = static_cast<float>(FAST_TRIG_LIMIT);
        c.u = Uniform(-1.0, 1.0);
        c.v = Uniform(-1.0, 1.0);
        break;
      }
    }
    c.high = Colors();
    c.low = Colors();
    return c;
  }

 private:
  std::uint64_t state;
};

struct Disagreements {
  long trig = 0;    // more than one ulp from the C library's sine or cosine
  long blends = 0;  // a color or mono value not bit for bit the C library road's
  std::string first;

  void Add(const Disagreements& o) {
    if (first.empty()) first = o.first;
    trig += o.trig;
    blends += o.blends;
  }
};

inline Disagreements CheckCases(std::uint64_t begin, std::uint64_t end) {
  Disagreements d;
  auto note = [&](const char* what, Fused f, std::uint64_t i, double x) {
    if (!d.first.empty()) return;
    std::ostringstream s;
    s.precision(17);
    s << what << " (" << Name(f) << ") in case " << i << " at " << x;
    d.first = s.str();
  };
  const std::vector<Fused> builds = Builds();
  for (std::uint64_t i = begin; i < end; ++i) {
    CaseStream stream(i);
    const AgreementCase c = stream.Case(i);
    const WaveShape& w = c.wave;
    const double a = Argument(c.u, w.uxIter, w.uxPhase), b = Argument(c.v, w.vyIter, w.vyPhase);
    const double sa = std::sin(a), cb = std::cos(b);
    const double t = sa + static_cast<float>(cb);  // the texture's road on the C library
    const ColorA color = BlendColors(t, c.high, c.low);
    const float mono = BlendChannel(t, c.high.g, c.low.b);
    for (Fused f : builds) {
      const bool fused = f == Fused::Yes;
      if (UlpDistance(fused ? FusedSin(a) : PlainSin(a), sa) > 1) ++d.trig, note("sine", f, i, a);
      if (UlpDistance(fused ? FusedCos(b) : PlainCos(b), cb) > 1) ++d.trig, note("cosine", f, i, b);
      if (!SameBits(WaveBlendColorOf(f, w, c.u, c.v, c.high, c.low), color)) {
        ++d.blends, note("color", f, i, a);
      }
      if (!SameBits(WaveBlendMonoOf(f, w, c.u, c.v, c.high.g, c.low.b), mono)) {
        ++d.blends, note("mono", f, i, a);
      }
    }
  }
  return d;
}

// Cases 0 .. count - 1 shared out among threads.
inline Disagreements CheckCasesOnThreads(std::uint64_t count, unsigned threads) {
  threads = std::max(1u, threads);
  std::vector<Disagreements> parts(threads);
  std::vector<std::thread> workers;
  for (unsigned k = 0; k < threads; ++k) {
    workers.emplace_back([&, k] {
      parts[k] = CheckCases(count * k / threads, count * (k + 1) / threads);
    });
  }
  Disagreements all;
  for (unsigned k = 0; k < threads; ++k) {
    workers[k].join();
    all.Add(parts[k]);
  }
  return all;
}
