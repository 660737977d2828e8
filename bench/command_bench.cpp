// The whole render command at 4096 x 4096, start to written file, against the renderer alone
// writing nothing, each on 1, 2, 4, ... and every core: what the files cost beside the
// texture, and how the command scales with the threads. And OpenEXR's ZIP against the same
// picture uncompressed, at 4096 and 8192 a side on 6 and on every core, with the share of
// the threads' time the command kept busy (its CPU seconds over wall time x threads). The
// files go to the system's temporary folder (TMPDIR), one at a time, and are removed.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// The process's CPU seconds so far, every thread's, user and system.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The command on range(0) threads at side pixels a side.
void RenderToFile(benchmark::State& state, ImageFormat format, const char* extension, int side,
                  const PictureOptions& options = {}) {
  Lumatide* texture = new Lumatide();
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("lumatide-command-bench-" + std::to_string(getpid()) + extension))
                               .string();
  const int threads = static_cast<int>(state.range(0));
  FrameRenderer frames(side, side, threads, options);
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    std::string error;
    const double cpuBefore = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    if (!frames.RenderToFile(*texture, 0, path, format, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu += CpuSeconds() - cpuBefore;
  }
  if (wall > 0) state.counters["busy"] = cpu / (wall * threads);
  if (std::filesystem::exists(path)) {
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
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

void Png(benchmark::State& state) { RenderToFile(state, ImageFormat::PNG, ".png", SIDE); }
// OpenEXR's default, ZIP, on range(0) threads at range(1) a side.
void Exr(benchmark::State& state) {
  RenderToFile(state, ImageFormat::EXR, ".exr", static_cast<int>(state.range(1)));
}
void ExrNone(benchmark::State& state) {
  PictureOptions none;
  none.compression = ExrCompression::NONE;
  RenderToFile(state, ImageFormat::EXR, ".exr", static_cast<int>(state.range(1)), none);
}

std::string Name(const char* what, int threads) {
  return std::string(what) + "/" + std::to_string(threads) + "/iterations:1/real_time";
}
std::string Name(const char* what, int threads, int side) {
  return std::string(what) + "/" + std::to_string(threads) + "/" + std::to_string(side) +
         "/iterations:1/real_time";
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<RatioReporter::Pair> pairs;
  const std::vector<int> counts = ThreadCounts();
  for (auto [name, work] : {std::pair{"RenderAlone", &RenderAlone}, {"PngAlone", &PngAlone},
                            {"Png", &Png}}) {
    auto* b = benchmark::RegisterBenchmark(name, work);
    b->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    for (int n : counts) b->Arg(n);
  }
  // ZIP against none, on 6 threads and on every core, at SIDE and twice SIDE.
  const std::vector<int> compared = counts.back() > 6 ? std::vector<int>{6, counts.back()}
                                                      : std::vector<int>{counts.back()};
  auto* exr = benchmark::RegisterBenchmark("Exr", &Exr);
  auto* none = benchmark::RegisterBenchmark("ExrNone", &ExrNone);
  for (auto* b : {exr, none}) b->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
  for (int n : counts) {
    if (n != counts.back()) exr->Args({n, SIDE});
  }
  for (int side : {SIDE, 2 * SIDE}) {
    for (int n : compared) {
      for (auto* b : {exr, none}) b->Args({n, side});
    }
  }
  for (int side : {SIDE, 2 * SIDE}) {
    for (int n : compared) {
      pairs.push_back({Name("Exr", n, side), Name("ExrNone", n, side), 3.3});
    }
  }
  for (int n : counts) {
    // The whole command scales at least 0.7 n: time(n) / time(1) <= 1 / (0.7 n).
    if (n > 1) {
      pairs.push_back({Name("Png", n), Name("Png", 1), 1.0 / (0.7 * n)});
      pairs.push_back({Name("Exr", n, SIDE), Name("Exr", 1, SIDE), 1.0 / (0.7 * n)});
    }
  }
  // On every core, the files cost at most this much beside the renderer alone.
  pairs.push_back({Name("Exr", counts.back(), SIDE), Name("RenderAlone", counts.back()), 1.5});
  pairs.push_back({Name("Png", counts.back()), Name("RenderAlone", counts.back()), 3.0});
  return RunWithRatios(argc, argv, pairs);
}
