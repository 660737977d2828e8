// EvaluateColor through the stand-in coordinate generator and sampler, against the bare
// wave-blend formula in a plain loop over the same samples.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/counting_allocator.h"
#include "bench/ratio_reporter.h"
#include "host/shading_context.h"
#include "texture/lumatide.h"

namespace {
constexpr int SIDE = 256;

struct Sample {
  float u, v;
};

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = [] {
    std::vector<Sample> s;
    for (int y = 0; y < SIDE; ++y) {
      for (int x = 0; x < SIDE; ++x) {
        s.push_back({(x + 0.5f) / SIDE, 1.0f - (y + 0.5f) / SIDE});
      }
    }
    return s;
  }();
  return samples;
}

void BareFormula(benchmark::State& state) {
  const Color high(0.8f, 0.2f, 0.7f), low(1.0f, 0.0f, 0.0f);
  const float uxPhase = 1.5f, uxIter = 0.1f, vyPhase = 2.0f, vyIter = 0.1f;
  for (auto _ : state) {
    for (const Sample& s : Samples()) {
      const double t = std::sin(static_cast<double>(s.u) / uxIter + uxPhase) +
                       static_cast<float>(std::cos(static_cast<double>(s.v) / vyIter + vyPhase));
      ColorA c{static_cast<float>((1 - t) * high.r + t * low.r),
               static_cast<float>((1 - t) * high.g + t * low.g),
               static_cast<float>((1 - t) * high.b + t * low.b), 1.0f};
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
  const long allocationsBefore = allocationCount;
  for (auto _ : state) {
    for (const Sample& s : samples) {
      sc.uv = {s.u, s.v};
      ColorA c = texture->EvaluateColor(sc);
      benchmark::DoNotOptimize(c);
    }
  }
  const long allocations = allocationCount - allocationsBefore;
  state.counters["allocations"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("evaluation allocated memory");
  state.SetItemsProcessed(state.iterations() * static_cast<long>(Samples().size()));
  texture->DeleteMe();
}

BENCHMARK(BareFormula);
BENCHMARK(EvaluateColor);
}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, {{"EvaluateColor", "BareFormula", 1.3}});
}
