// EvaluateColor through the stand-in coordinate generator and sampler, against the bare
// wave-blend formula in a plain loop over the same samples.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/counting_allocator.h"
#include "bench/ratio_reporter.h"
#include "bench/wave_baseline.h"
#include "host/shading_context.h"
#include "texture/lumatide.h"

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
