// The sample renderer: a ray on one thread against a pixel of the plane renderer (the flat
// render beside it), the picture the editor asks for on every core, a 1024 x 1024 picture,
// and how that speeds up as threads are added.
#include <benchmark/benchmark.h>

#include <algorithm>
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

// Times render(texture, out) of a side x side picture of the default texture.
template <class Render>
void Time(benchmark::State& state, int side, const Render& render) {
  Lumatide* texture = new Lumatide();
  std::vector<ColorA> out(static_cast<std::size_t>(side) * side);
  for (auto _ : state) {
    render(*texture, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * side * side);
  texture->DeleteMe();
}

void PlaneOneThread(benchmark::State& state) {
  const PlaneRenderer renderer(1);
  Time(state, SIDE, [&](Lumatide& t, ColorA* out) { renderer.Render(t, 0, SIDE, SIDE, out); });
}

// side x side pixels of samples x samples rays on object, on threads threads.
void Sample(benchmark::State& state, SampleObject object, int side, int samples, int threads) {
  const SampleRenderer renderer(threads);
  SampleSettings settings;
  settings.object = object;
  settings.samples = samples;
  Time(state, side,
       [&](Lumatide& t, ColorA* out) { renderer.Render(t, 0, settings, side, side, out); });
}

// One ray a pixel on the plane, which fills most of the picture, so nearly every ray shades.
void SampleOneThread(benchmark::State& state) { Sample(state, SampleObject::PLANE, SIDE, 1, 1); }
void EditorSphere(benchmark::State& state) {
  Sample(state, SampleObject::SPHERE, lumatide_host::EDITOR_SAMPLE_SIZE,
         lumatide_host::EDITOR_SAMPLES, static_cast<int>(state.range(0)));
}
void LargeSphere(benchmark::State& state) {
  Sample(state, SampleObject::SPHERE, LARGE, lumatide_host::EDITOR_SAMPLES,
         static_cast<int>(state.range(0)));
}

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
