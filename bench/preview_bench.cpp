// BuildPreviewBitmap through the stand-in bitmap manager, against the same preview formula and
// 16-bit conversion in a plain loop writing into an array.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/ratio_reporter.h"
#include "host/float_convert.h"
#include "texture/lumatide.h"

namespace {
// Clamps to 0..1, then truncates: 0.5 gives 32767, not 32768. The negated test sends NaN to 0
// along with the negatives.
std::uint16_t Channel(float c) {
  if (!(c >= 0.0f)) return 0;
  if (c > 1.0f) c = 1.0f;
  std::int64_t n = 0;
  TruncateToInt64(static_cast<double>(c) * 65535.0, n);
  return static_cast<std::uint16_t>(n);
}

// t is not held to 0..1, as it is the sum of a sine and a cosine. At t = 2, 0.8 and 1.0 blend to
// 1.2, and 0.2 and 0.0 to -0.2, which Channel then clamps.
float Blend(double t, float high, float low) {
  return static_cast<float>((1.0 - t) * high + t * low);
}

void PlainLoop(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const Color high(0.8f, 0.2f, 0.7f), low(1.0f, 0.0f, 0.0f);
  const float uxPhase = 1.5f, uxIter = 0.1f, vyPhase = 2.0f, vyIter = 0.1f;
  std::vector<BMM_Color_64> pixels(static_cast<std::size_t>(size) * size);
  for (auto _ : state) {
    const float d = 1.0f / static_cast<float>(size);
    // Rows are sampled at their centres, starting near v = 1: for size 256, v begins at
    // 0.998046875 and falls by 1/256 a row. Columns are sampled at their left edge, from u = 0.
    float v = static_cast<float>(1.0 - 0.5 * (1.0 / size));
    BMM_Color_64* out = pixels.data();
    for (int y = 0; y < size; ++y, v -= d) {
      float u = 0.0f;
      for (int x = 0; x < size; ++x, u += d) {
        const double t =
            static_cast<float>(std::sin(static_cast<double>(u) / uxIter + uxPhase)) +
            std::cos(static_cast<double>(v) / vyIter + vyPhase);
        *out++ = {Channel(Blend(t, high.r, low.r)), Channel(Blend(t, high.g, low.g)),
                  Channel(Blend(t, high.b, low.b)), 0xFFFF};
      }
    }
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * size * size);
}

void BuildPreviewBitmap(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  Lumatide* texture = new Lumatide();
  for (auto _ : state) {
    std::unique_ptr<Bitmap> bitmap(texture->BuildPreviewBitmap(size));
    if (!bitmap) {
      // SkipWithError does not leave the loop by itself; the break does, and DeleteMe still runs.
      state.SkipWithError("no bitmap");
      break;
    }
    benchmark::DoNotOptimize(bitmap.get());
  }
  state.SetItemsProcessed(state.iterations() * size * size);
  texture->DeleteMe();
}

BENCHMARK(PlainLoop)->Arg(256)->Arg(1024);
BENCHMARK(BuildPreviewBitmap)->Arg(256)->Arg(1024);
}  // namespace

int main(int argc, char** argv) {
  // The names must match the reported ones, arguments included, or RatioReporter skips the pair. A
  // target of 0.3 allows three tenths of the plain loop's time; a miss is only printed and does
  // not change the exit status.
  return RunWithRatios(argc, argv,
                       {{"BuildPreviewBitmap/256", "PlainLoop/256", 0.3},
                        {"BuildPreviewBitmap/1024", "PlainLoop/1024", 0.3}});
}
