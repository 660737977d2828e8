// The sample renderer: a ray on one thread against a pixel of the plane renderer (the flat
// render beside it), the picture the editor asks for on every core, a 1024 x 1024 picture,
// and how that speeds up as threads are added.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>
#include <vector>

#include "app/editor/editor_pictures.h"
#include "bench/ratio_reporter.h"
#include "bench/thread_counts.h"
#include "standin/images/plane_renderer.h"
#include "standin/sample/sample_renderer.h"
#include "texture/lumatide.h"

using namespace standin;

namespace {
constexpr int SIDE = 256;
constexpr int LARGE = 1024;

int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void PlaneOneThread(benchmark::State& state) {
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

// One ray a pixel on the plane, which fills most of the picture, so nearly every ray shades.
void SampleOneThread(benchmark::State& state) {
  Lumatide* texture = new Lumatide();
  std::vector<ColorA> out(SIDE * SIDE);
  const SampleRenderer renderer(1);
  SampleSettings settings;
  settings.object = SampleObject::PLANE;
  settings.samples = 1;
  for (auto _ : state) {
    renderer.Render(*texture, 0, settings, SIDE, SIDE, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * SIDE * SIDE);
  texture->DeleteMe();
}

// side x side pixels of samples x samples rays on the sphere, on state.range(0) threads.
void Sphere(benchmark::State& state, int side, int samples) {
  Lumatide* texture = new Lumatide();
  std::vector<ColorA> out(static_cast<std::size_t>(side) * side);
  const SampleRenderer renderer(static_cast<int>(state.range(0)));
  SampleSettings settings;
  settings.samples = samples;
  for (auto _ : state) {
    renderer.Render(*texture, 0, settings, side, side, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * side * side);
  texture->DeleteMe();
}

void EditorSphere(benchmark::State& state) {
  Sphere(state, lumatide_host::EDITOR_SAMPLE_SIZE, lumatide_host::EDITOR_SAMPLES);
}
void LargeSphere(benchmark::State& state) { Sphere(state, LARGE, lumatide_host::EDITOR_SAMPLES); }

std::string LargeName(int threads) {
  return "LargeSphere/" + std::to_string(threads) + "/real_time";
}
}  // namespace

BENCHMARK(PlaneOneThread)->Unit(benchmark::kMillisecond);
BENCHMARK(SampleOneThread)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("EditorSphere", EditorSphere)
      ->Arg(Cores())
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  auto* large = benchmark::RegisterBenchmark("LargeSphere", LargeSphere);
  large->UseRealTime()->Unit(benchmark::kMillisecond);
  // A ray asks for a color and a bump (a gradient: four more blends), then lights the hit.
  std::vector<RatioReporter::Pair> pairs = {{"SampleOneThread", "PlaneOneThread", 12.0}};
  for (int n : ThreadCounts()) {
    large->Arg(n);
    if (n > 1) pairs.push_back({LargeName(n), LargeName(1), 1.25 / n});
  }
  return RunWithRatios(argc, argv, pairs);
}
