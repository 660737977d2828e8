// EvaluateColor through the stand-in coordinate generator and sampler, against the bare
// wave-blend formula in a plain loop over the same samples, and the texture's blend alone; and
// the sine and cosine alone, ours against the C library's, on the same samples' arguments.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/wave_baseline.h"
#include "host/shading_context.h"
#include "tests/support/counting_allocator.h"
#include "texture/cpu_features.h"
#include "texture/fast_trig.h"
#include "texture/lumatide.h"
#include "texture/wave_blend.h"

namespace {
constexpr int SIDE = 256;

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = SampleGrid(SIDE);
  return samples;
}

void BareFormula(benchmark::State& state) {
  for (auto _ : state) {
    for (const Sample& s : Samples()) {
      ColorA c = BareWaveBlend(s);
      benchmark::DoNotOptimize(c);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(Samples().size()));
}

void EvaluateColor(benchmark::State& state) {
  Lumatide* texture = new Lumatide();
  Interval valid = FOREVER;
  texture->UpdateCache(0, valid);
  ShadingContext sc;
  sc.duv = {1.0f / SIDE, 1.0f / SIDE};
  const std::vector<Sample>& samples = Samples();  // made before counting starts
  const long allocationsBefore = CountingAllocator::Allocations();
  for (auto _ : state) {
    for (const Sample& s : samples) {
      sc.uv = {s.u, s.v};
      ColorA c = texture->EvaluateColor(sc);
      benchmark::DoNotOptimize(c);
    }
  }
  const long allocations = CountingAllocator::Allocations() - allocationsBefore;
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("evaluation allocated memory");
  state.SetItemsProcessed(state.iterations() * static_cast<long>(Samples().size()));
  texture->DeleteMe();
}

// The blend alone, called as the texture calls it: what EvaluateColor costs beyond this is the
// road through the coordinate generator and the sampler.
void WaveBlend(benchmark::State& state) {
  const WaveShape w{1.5f, 0.1f, 2.0f, 0.1f};
  const Color high(0.8f, 0.2f, 0.7f), low(1.0f, 0.0f, 0.0f);
  for (auto _ : state) {
    for (const Sample& s : Samples()) {
      ColorA c = WaveBlendColor(w, s.u, s.v, high, low);
      benchmark::DoNotOptimize(c);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(Samples().size()));
}

struct Arguments {
  double a, b;
};

// The default texture's sine and cosine arguments at the samples.
const std::vector<Arguments>& SampleArguments() {
  static const std::vector<Arguments> arguments = [] {
    std::vector<Arguments> out;
    for (const Sample& s : Samples()) {
      out.push_back(
          {static_cast<double>(s.u) / 0.1f + 1.5f, static_cast<double>(s.v) / 0.1f + 2.0f});
    }
    return out;
  }();
  return arguments;
}

void LibcSinCos(benchmark::State& state) {
  for (auto _ : state) {
    for (const Arguments& x : SampleArguments()) {
      double s = std::sin(x.a), c = std::cos(x.b);
      benchmark::DoNotOptimize(s);
      benchmark::DoNotOptimize(c);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(SampleArguments().size()));
}

template <Fused F>
[[gnu::always_inline]] inline void OurPairs() {
  for (const Arguments& x : SampleArguments()) {
    SinCos r;
    if (!FastSinCos<F>(x.a, x.b, r)) r = {std::sin(x.a), std::cos(x.b)};
    benchmark::DoNotOptimize(r);
  }
}
LUMATIDE_FMA_TARGET void FusedPairs() { OurPairs<Fused::Yes>(); }
void PlainPairs() { OurPairs<Fused::No>(); }

// As the texture picks the build for this CPU.
void OurSinCos(benchmark::State& state) {
  const bool fused = CpuHasAvx2Fma();
  for (auto _ : state) fused ? FusedPairs() : PlainPairs();
  state.SetItemsProcessed(state.iterations() * static_cast<long>(SampleArguments().size()));
}

BENCHMARK(BareFormula);
BENCHMARK(EvaluateColor);
BENCHMARK(WaveBlend);
BENCHMARK(LibcSinCos);
BENCHMARK(OurSinCos);
}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, {{"EvaluateColor", "BareFormula", 0.9},
                                    {"OurSinCos", "LibcSinCos", 1.0}});
}
