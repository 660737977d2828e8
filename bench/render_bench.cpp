// The host's renderer: its cost per pixel on one thread against the bare wave-blend formula
// in a plain loop, and how a 2048 x 2048 render speeds up as threads are added.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/thread_counts.h"
#include "bench/wave_baseline.h"
#include "standin/images/plane_renderer.h"
#include "texture/lumatide.h"

using namespace standin;

namespace {
constexpr int SIDE = 512;
constexpr int LARGE = 2048;

const std::vector<Sample>& Grid() {
  static const std::vector<Sample> grid = SampleGrid(SIDE);
  return grid;
}

// The bare formula over the same samples, into a picture of the same size.
void BareFormula(benchmark::State& state) {
  std::vector<ColorA> out(SIDE * SIDE);
  for (auto _ : state) {
    ColorA* p = out.data();
    for (const Sample& s : Grid()) *p++ = BareWaveBlend(s);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
}

void RenderOneThread(benchmark::State& state) {
  Lumatide* texture = new Lumatide();
  std::vector<ColorA> out(SIDE * SIDE);
  const PlaneRenderer renderer(1);
  for (auto _ : state) {
    renderer.Render(*texture, 0, SIDE, SIDE, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
  texture->DeleteMe();
}

void RenderLarge(benchmark::State& state) {
  Lumatide* texture = new Lumatide();
  std::vector<ColorA> out(static_cast<std::size_t>(LARGE) * LARGE);
  const PlaneRenderer renderer(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    renderer.Render(*texture, 0, LARGE, LARGE, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * LARGE * LARGE);
  texture->DeleteMe();
}

std::string LargeName(int threads) {
  return "RenderLarge/" + std::to_string(threads) + "/real_time";
}
}  // namespace

BENCHMARK(BareFormula)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderOneThread)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  auto* large = benchmark::RegisterBenchmark("RenderLarge", RenderLarge);
  large->UseRealTime()->Unit(benchmark::kMillisecond);
  // Speed-up s = time(1) / time(n) >= 0.8 n is time(n) / time(1) <= 1.25 / n.
  std::vector<RatioReporter::Pair> pairs = {{"RenderOneThread", "BareFormula", 1.4}};
  for (int n : ThreadCounts()) {
    large->Arg(n);
    if (n > 1) pairs.push_back({LargeName(n), LargeName(1), 1.25 / n});
  }
  return RunWithRatios(argc, argv, pairs);
}
