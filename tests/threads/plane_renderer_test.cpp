// The host's renderer with its worker threads: what it asks of the map, on which thread, and
// that sharing the rows changes nothing in the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/paramblock.h"
#include "host/shading_context.h"
#include "standin/objects/class_registry.h"
#include "standin/images/plane_renderer.h"
#include "tests/support/linux_render.h"

using namespace standin;

namespace {
// A map that answers each sample with its own coordinates and records who asked when.
class RecordingMap : public TextureMap {
 public:
  // The time and thread are plain fields because this is expected to run once, before any sampling
  // starts; the flag that EvaluateColor tests is set last.
  void UpdateCache(TimeTick t, Interval& valid) override {
    ++updates;
    updateTime = t;
    updateThread = std::this_thread::get_id();
    valid &= Interval(t, t);
    updated = true;
  }
  // Runs on several threads at once, so the counters are atomic and the set of threads is locked.
  // The colour carries the sample's u, v, du and dv in r, g, b and a, which lets the tests read
  // from the picture where each pixel was sampled.
  ColorA EvaluateColor(ShadingContext& sc) override {
    if (!updated) evaluatedBeforeUpdate = true;
    ++evaluations;
    {
      std::lock_guard<std::mutex> lock(mutex);
      threads.insert(std::this_thread::get_id());
    }
    const Vector2 uv = sc.UV(), duv = sc.DUV();
    return {uv.x, uv.y, duv.x, duv.y};
  }

  std::atomic<int> updates{0}, evaluations{0};
  std::atomic<bool> updated{false}, evaluatedBeforeUpdate{false};
  TimeTick updateTime = 0;
  std::thread::id updateThread;
  std::mutex mutex;
  std::set<std::thread::id> threads;
};

struct Shape {
  int width, height, threads;
};

void PrintTo(const Shape& s, std::ostream* os) {
  *os << s.width << "x" << s.height << " on " << s.threads;
}

class PlaneRendererShape : public ::testing::TestWithParam<Shape> {};

TEST_P(PlaneRendererShape, UpdatesOnceOnTheCallingThreadThenSamplesEveryPixelOnce) {
  const Shape s = GetParam();
  RecordingMap* map = new RecordingMap();
  // NaN equals no coordinate, so a pixel left unwritten fails the comparison below.
  const float unset = std::numeric_limits<float>::quiet_NaN();
  std::vector<ColorA> out(static_cast<std::size_t>(s.width) * s.height,
                          ColorA{unset, unset, unset, unset});
  // A time other than 0, since updateTime starts at 0 and would hide a time that was not passed
  // on.
  PlaneRenderer(s.threads).Render(*map, 480, s.width, s.height, out.data());

  EXPECT_EQ(map->updates.load(), 1);
  EXPECT_EQ(map->updateTime, 480);
  EXPECT_EQ(map->updateThread, std::this_thread::get_id());
  EXPECT_FALSE(map->evaluatedBeforeUpdate.load());
  // The right total, together with the right coordinates in each pixel below, means no pixel was
  // sampled twice.
  EXPECT_EQ(map->evaluations.load(), s.width * s.height);
  // Rows are what the threads share, so 4x2 on 8 threads may use two at most. It is an upper bound
  // because one quick thread may take several rows.
  EXPECT_LE(map->threads.size(), static_cast<std::size_t>(std::min(s.threads, s.height)));
  // Divided in double and then narrowed; the comparison is exact, so dividing otherwise could miss
  // by the last bit.
  const float du = static_cast<float>(1.0 / s.width), dv = static_cast<float>(1.0 / s.height);
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const ColorA want{PlaneRenderer::SampleU(x, s.width), PlaneRenderer::SampleV(y, s.height), du, dv};
      ASSERT_EQ(out[static_cast<std::size_t>(y) * s.width + x], want) << x << ", " << y;
    }
  }
  map->DeleteMe();
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlaneRendererShape,
                         ::testing::Values(Shape{1, 1, 1}, Shape{7, 5, 3}, Shape{4, 2, 8},
                                           Shape{64, 64, 4}, Shape{33, 17, 16}));

// One thread renders pictures of one width after another, as the editor and the writers'
// threads do: each is sampled at its own pixel centres, whatever width came before.
TEST(PlaneRenderer, SamplesEachWidthAtItsOwnCentresOneAfterAnother) {
  RecordingMap* map = new RecordingMap();
  // RenderBand is called directly here, so the update that Render makes by itself is made first.
  PlaneRenderer::Update(*map, 0);
  for (const int threads : {1, 3}) {
    // Widths 8 and 5 come back after another width, so centres kept from the previous picture
    // would show: pixel 0 lies at 1/16 for width 8 but at 1/6 for width 3.
    for (const int width : {8, 3, 8, 5, 1, 5}) {
      SCOPED_TRACE(std::to_string(width) + " wide on " + std::to_string(threads));
      constexpr int HEIGHT = 4;
      std::vector<ColorA> out(static_cast<std::size_t>(width) * HEIGHT);
      // Rows 1 and 2 of the four; out holds the band alone and begins at its first row.
      PlaneRenderer(threads).RenderBand(*map, width, HEIGHT, 1, 2, out.data());
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < width; ++x) {
          ASSERT_EQ(out[static_cast<std::size_t>(y) * width + x].r, PlaneRenderer::SampleU(x, width))
              << x << ", " << y;
        }
      }
    }
  }
  map->DeleteMe();
}

// What is done to each rendered row is done once to every row of the band, on the thread
// that rendered it, once the row holds its samples.
TEST(PlaneRenderer, HandsEachRowOnceToItsOwnThreadOnceRendered) {
  RecordingMap* map = new RecordingMap();
  PlaneRenderer::Update(*map, 0);
  // The band is rows 3 to 32 of 40, so a row's number in the picture differs from its place in
  // out.
  constexpr int WIDTH = 5, HEIGHT = 40, FIRST = 3, COUNT = 30;
  std::vector<ColorA> out(static_cast<std::size_t>(WIDTH) * COUNT);
  std::mutex mutex;
  std::vector<int> rows;
  std::set<std::thread::id> handed;
  PlaneRenderer(4).RenderBand(*map, WIDTH, HEIGHT, FIRST, COUNT, out.data(),
                              RenderChannel::COLOR, [&](int y, ColorA* row) {
    // Row 3 starts at out's beginning and row 4 five pixels on.
    EXPECT_EQ(row, out.data() + static_cast<std::size_t>(y - FIRST) * WIDTH);
    // The map puts v in g; the row's last pixel is looked at, to show that the row is finished
    // when handed over.
    EXPECT_EQ(row[WIDTH - 1].g, PlaneRenderer::SampleV(y, HEIGHT)) << "row " << y << " unrendered";
    const std::lock_guard<std::mutex> lock(mutex);
    rows.push_back(y);
    handed.insert(std::this_thread::get_id());
  });
  // Threads finish rows in no fixed order. Once sorted, a missing or repeated row shows against 3
  // to 32.
  std::sort(rows.begin(), rows.end());
  std::vector<int> want(COUNT);
  for (int i = 0; i < COUNT; ++i) want[static_cast<std::size_t>(i)] = FIRST + i;
  EXPECT_EQ(rows, want);
  EXPECT_EQ(handed, map->threads) << "a row handed on a thread that rendered none";
  map->DeleteMe();
}

// Row 0 is the top of the picture and so has the highest v, 0.875 of the four.
TEST(PlaneRenderer, SamplesPixelCentresWithVCountedUpFromTheBottom) {
  // 4 pixels a side: centres at 1/8, 3/8, 5/8, 7/8, all exact in binary.
  const float centres[4] = {0.125f, 0.375f, 0.625f, 0.875f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(PlaneRenderer::SampleU(i, 4), centres[i]);
    EXPECT_EQ(PlaneRenderer::SampleV(i, 4), centres[3 - i]);
  }
}

// A texture of the plug-in as the host loads it, deleted after the test.
class PluginTexture : public ::testing::Test {
 protected:
  void SetUp() override {
    const ClassRegistry::Library* lib = registry.OpenLibrary(LUMATIDE_PLUGIN_PATH, error);
    ASSERT_NE(lib, nullptr) << error;
    // The cast gives null if the library's first class does not make a texture map, and the check
    // below then ends the test.
    map = dynamic_cast<TextureMap*>(lib->classes.at(0)->CreateInstance(0));
    ASSERT_NE(map, nullptr);
  }
  void TearDown() override {
    // TearDown runs even when SetUp failed, so map may still be null. It also runs before the
    // fixture's members are destroyed, so the map goes while the registry that opened its library
    // still exists.
    if (map) map->DeleteMe();
  }
  ClassRegistry registry;
  std::string error;
  TextureMap* map = nullptr;
};

TEST_F(PluginTexture, GivesTheSameImageWhateverTheThreadCount) {
  auto* block = dynamic_cast<IParamBlock*>(map->GetReference(1));
  ASSERT_NE(block, nullptr);
  block->SetKey(2, 0, 0.0f);  // ux-phase animated, so the time matters
  block->SetKey(2, 320, 3.0f);

  // 61 is prime, so none of the thread counts below divides the rows evenly. Time 100 lies between
  // the two keys.
  constexpr int W = 97, H = 61;
  std::vector<ColorA> single(W * H), shared(W * H);
  PlaneRenderer(1).Render(*map, 100, W, H, single.data());
  for (int threads : {2, 4, 7, 16}) {
    // Cleared each time, or a row left unwritten would keep the right pixels from the thread count
    // before.
    std::fill(shared.begin(), shared.end(), ColorA{});
    PlaneRenderer(threads).Render(*map, 100, W, H, shared.data());
    EXPECT_EQ(std::memcmp(single.data(), shared.data(), sizeof(ColorA) * W * H), 0)
        << threads << " threads";
  }
}

TEST_F(PluginTexture, RendersItsDefaultsAsTheTableTheWindowsBuildIsHeldTo) {
  constexpr int N = LINUX_RENDER_SIDE;
  std::vector<ColorA> out(N * N);
  PlaneRenderer(2).Render(*map, 0, N, N, out.data());
  // The floats have to match the table exactly, with no tolerance. It is read in the render's own
  // order, row by row, and has no alpha, which is held to 1 by itself.
  for (int i = 0; i < N * N; ++i) {
    const RenderedRgb& want = LINUX_RENDER[i];
    EXPECT_EQ(out[i].r, want.r) << "pixel " << i;
    EXPECT_EQ(out[i].g, want.g) << "pixel " << i;
    EXPECT_EQ(out[i].b, want.b) << "pixel " << i;
    EXPECT_EQ(out[i].a, 1.0f) << "pixel " << i;
  }
}
}  // namespace
