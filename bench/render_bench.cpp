// The host's renderer: its cost per pixel on one thread against the bare wave-blend formula
// in a plain loop, and how a 2048 x 2048 render speeds up as threads are added.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "bench/ratio_reporter.h"
#include "standin/renderer.h"
#include "texture/lumatide.h"

namespace {
constexpr int SIDE = 512;
constexpr int LARGE = 2048;

struct Sample {
  float u, v;
};

// The renderer's sample grid, one entry per pixel, so the baseline cannot lift the cosine of
// a row out of its loop: the formula is paid in full at every pixel, as the texture pays it.
const std::vector<Sample>& Grid() {
  static const std::vector<Sample> grid = [] {
    std::vector<Sample> g;
    for (int y = 0; y < SIDE; ++y) {
      for (int x = 0; x < SIDE; ++x) g.push_back({Renderer::SampleU(x, SIDE), Renderer::SampleV(y, SIDE)});
    }
    return g;
  }();
  return grid;
}

// The bare formula over the same samples, into a picture of the same size.
void BareFormula(benchmark::State& state) {
  const Color high(0.8f, 0.2f, 0.7f), low(1.0f, 0.0f, 0.0f);
  const float uxPhase = 1.5f, uxIter = 0.1f, vyPhase = 2.0f, vyIter = 0.1f;
  std::vector<ColorA> out(SIDE * SIDE);
  for (auto _ : state) {
    ColorA* p = out.data();
    for (const Sample& s : Grid()) {
      const double t = std::sin(static_cast<double>(s.u) / uxIter + uxPhase) +
                       static_cast<float>(std::cos(static_cast<double>(s.v) / vyIter + vyPhase));
      *p++ = {static_cast<float>((1 - t) * high.r + t * low.r),
              static_cast<float>((1 - t) * high.g + t * low.g),
              static_cast<float>((1 - t) * high.b + t * low.b), 1.0f};
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
}

void RenderOneThread(benchmark::State& state) {
  Lumatide* texture = new Lumatide();
  std::vector<ColorA> out(SIDE * SIDE);
  const Renderer renderer(1);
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
  const Renderer renderer(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    renderer.Render(*texture, 0, LARGE, LARGE, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * LARGE * LARGE);
  texture->DeleteMe();
}

// 1, 2, 4, ... and every core.
std::vector<int> ThreadCounts() {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<int> counts;
  for (int n = 1; n < cores; n *= 2) counts.push_back(n);
  counts.push_back(cores);
  return counts;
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
