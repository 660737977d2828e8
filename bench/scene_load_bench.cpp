// Loading scene files made to be slow: chains of sub-maps written root first and leaves
// first, and shared sub-maps (diamonds), both within the loader's limits and past them, where
// the load ends in a refusal. The baseline is the same chain written root first: objects in
// reverse order must not cost more. And one sample of the largest diamond that loads.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ratio_reporter.h"
#include "host/shading_context.h"
#include "plugin/lumatide_class_desc.h"
#include "standin/maps/built_in_class_desc.h"
#include "standin/objects/class_registry.h"
#include "tests/support/scene_builder.h"

using namespace standin;

namespace {
const ClassRegistry& Registry() {
  static const ClassRegistry* registry = [] {
    auto* r = new ClassRegistry;
    RegisterBuiltInClasses(*r);
    r->AddBuiltInClass(&lumatideDesc);
    return r;
  }();
  return *registry;
}

scene_build::Bytes Saved(Lumatide* scene) {
  scene_build::Bytes bytes;
  std::string error;
  SceneFile::Write(scene, bytes, error);
  scene->DeleteMe();
  return bytes;
}

// Loads bytes and deletes what loaded; loads must succeed exactly when expected.
void Load(benchmark::State& state, const scene_build::Bytes& bytes, bool loads) {
  for (auto _ : state) {
    std::string error;
    ReferenceTarget* root = SceneFile::Read(Registry(), bytes, "bench.lts", error);
    if ((root != nullptr) != loads) {
      state.SkipWithError(loads ? error.c_str() : "a scene past the limits loaded");
      if (root) root->DeleteMe();
      break;
    }
    if (root) root->DeleteMe();
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

void ChainRootFirst(benchmark::State& state) {
  const auto maps = static_cast<std::size_t>(state.range(0));
  Load(state, scene_build::ChainFile(maps, false), maps <= SceneFile::MAX_NESTING);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ChainLeavesFirst(benchmark::State& state) {
  const auto maps = static_cast<std::size_t>(state.range(0));
  Load(state, scene_build::ChainFile(maps, true), maps <= SceneFile::MAX_NESTING);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Diamonds(benchmark::State& state) {
  const int levels = static_cast<int>(state.range(0));
  Load(state, Saved(scene_build::Diamonds(levels)), levels <= 12);
}

// One color sample of 12 levels of diamonds, 4,095 map evaluations, the most a scene may ask.
void DiamondSample(benchmark::State& state) {
  Lumatide* scene = scene_build::Diamonds(12);
  Interval valid = FOREVER;
  scene->UpdateCache(0, valid);
  ShadingContext sc;
  sc.uv = {0.3f, 0.7f};
  sc.duv = {0.01f, 0.01f};
  for (auto _ : state) {
    ColorA c = scene->EvaluateColor(sc);
    benchmark::DoNotOptimize(c);
  }
  scene->DeleteMe();
}

BENCHMARK(ChainRootFirst)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ChainLeavesFirst)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Diamonds)->Arg(12)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(DiamondSample)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, {{"ChainLeavesFirst/1000", "ChainRootFirst/1000", 1.5}});
}
