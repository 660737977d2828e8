// The whole render command at 4096 x 4096, start to written file, against the renderer alone
// writing nothing, each on 1, 2, 4, ... and every core: what the files cost beside the
// texture, and how the command scales with the threads. The files go to the system's
// temporary folder (TMPDIR), one at a time, and are removed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/output/frame_buffer_samples.h"
#include "app/output/frame_renderer.h"
#include "bench/ratio_reporter.h"
#include "bench/thread_counts.h"
#include "standin/images/png_writer.h"
#include "standin/images/plane_renderer.h"
#include "texture/lumatide.h"

using namespace standin;
using namespace lumatide_host;

namespace {
constexpr int SIDE = 4096;

// The bands the command renders, one after another into the same buffers, and nothing else.
void RenderAlone(benchmark::State& state) {
  Lumatide* texture = new Lumatide();
  const PlaneRenderer renderer(static_cast<int>(state.range(0)));
  const int rows = FrameRenderer::BandRows(SIDE, SIDE);
  std::vector<ColorA> band(static_cast<std::size_t>(SIDE) * rows);
  for (auto _ : state) {
    PlaneRenderer::Update(*texture, 0);
    for (int first = 0; first < SIDE; first += rows) {
      renderer.RenderBand(*texture, SIDE, SIDE, first, std::min(rows, SIDE - first), band.data());
      benchmark::DoNotOptimize(band.data());
      benchmark::ClobberMemory();
    }
  }
  texture->DeleteMe();
}

void RenderToFile(benchmark::State& state, ImageFormat format, const char* extension) {
  Lumatide* texture = new Lumatide();
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("lumatide-command-bench-" + std::to_string(getpid()) + extension))
                               .string();
  FrameRenderer frames(SIDE, SIDE, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string error;
    if (!frames.RenderToFile(*texture, 0, path, format, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  std::filesystem::remove(path);
  texture->DeleteMe();
}

// The PNG file alone: the same picture, rendered and packed beforehand, filtered, compressed
// and written; its rows are copied into the writer's blocks on the writer's thread.
void PngAlone(benchmark::State& state) {
  Lumatide* texture = new Lumatide();
  const PngLayout layout{SIDE, SIDE, PngDepth::BITS_8, PngColor::RGBA, DEFAULT_PNG_LEVEL,
                         static_cast<int>(state.range(0))};
  const std::size_t rowBytes = layout.RowBytes();
  std::vector<std::uint8_t> packed(rowBytes * SIDE);
  {
    const PlaneRenderer renderer(static_cast<int>(state.range(0)));
    std::vector<ColorA> row(SIDE);
    PlaneRenderer::Update(*texture, 0);
    for (int y = 0; y < SIDE; ++y) {
      renderer.RenderBand(*texture, SIDE, SIDE, y, 1, row.data());
      PackFrameBufferChannels(&row[0].r, 4 * SIDE, 8, packed.data() + rowBytes * y);
    }
  }
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("lumatide-command-bench-" + std::to_string(getpid()) + ".png"))
                               .string();
  const PngRowBlocks rows = [&](int first, int count, std::uint8_t* out) {
    std::memcpy(out, packed.data() + rowBytes * first, rowBytes * count);
  };
  for (auto _ : state) {
    const PngWriteResult written = WritePng(path, layout, rows);
    if (!written.ok) {
      state.SkipWithError(written.error.c_str());
      break;
    }
  }
  std::filesystem::remove(path);
  texture->DeleteMe();
}

void Png(benchmark::State& state) { RenderToFile(state, ImageFormat::PNG, ".png"); }
void Exr(benchmark::State& state) { RenderToFile(state, ImageFormat::EXR, ".exr"); }

std::string Name(const char* what, int threads) {
  return std::string(what) + "/" + std::to_string(threads) + "/iterations:1/real_time";
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<RatioReporter::Pair> pairs;
  const std::vector<int> counts = ThreadCounts();
  for (auto [name, work] : {std::pair{"RenderAlone", &RenderAlone}, {"PngAlone", &PngAlone},
                            {"Png", &Png}, {"Exr", &Exr}}) {
    auto* b = benchmark::RegisterBenchmark(name, work);
    b->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    for (int n : counts) b->Arg(n);
  }
  for (int n : counts) {
    // The whole command scales at least 0.7 n: time(n) / time(1) <= 1 / (0.7 n).
    if (n > 1) {
      for (const char* what : {"Png", "Exr"}) {
        pairs.push_back({Name(what, n), Name(what, 1), 1.0 / (0.7 * n)});
      }
    }
  }
  // On every core, the files cost at most this much beside the renderer alone.
  pairs.push_back({Name("Exr", counts.back()), Name("RenderAlone", counts.back()), 1.5});
  pairs.push_back({Name("Png", counts.back()), Name("RenderAlone", counts.back()), 3.0});
  return RunWithRatios(argc, argv, pairs);
}
