// The pixels of the preview bitmap: where each one is sampled and how its channels become
// 16-bit values; on every instruction set its vector loop is built for, bit for bit what the
// scalar formula gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "tests/app/wave_formula.h"
#include "host/float_convert.h"
#include "support/case_name.h"
#include "support/host_mocks.h"
#include "support/texture_fixture.h"
#include "support/vector_targets.h"

using ::testing::_;
using ::testing::AnyNumber;

namespace {
class PixelTest : public TextureTest {
 protected:
  // The preview through the stand-in bitmap manager, rows top first: built on each instruction
  // set this CPU has among those the vector loop is compiled for, and on every one equal to
  // the scalar path's.
  std::vector<BMM_Color_64> Render(int size) {
    const std::vector<BMM_Color_64> scalar = ScalarPath(size);
    OnEveryVectorTarget([&] { EXPECT_EQ(RenderOnce(size), scalar); });
    return scalar;
  }

 private:
  std::vector<BMM_Color_64> RenderOnce(int size) {
    std::unique_ptr<Bitmap> b(texture->BuildPreviewBitmap(size));
    EXPECT_NE(b, nullptr);
    if (!b) return {};
    std::vector<BMM_Color_64> pixels(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) b->GetPixels(0, y, size, &pixels[y * size]);
    return pixels;
  }

  // Pixel by pixel: the preview color at the accumulated position, each channel to 16 bits.
  std::vector<BMM_Color_64> ScalarPath(int size) {
    std::vector<BMM_Color_64> pixels;
    const float d = 1.0f / static_cast<float>(size);
    float v = static_cast<float>(1.0 - 0.5 * (1.0 / size));
    for (int y = 0; y < size; ++y, v = v - d) {
      float u = 0.0f;
      for (int x = 0; x < size; ++x, u = u + d) {
        const ColorA c = texture->PreviewColor(u, v);
        pixels.push_back({Channel16(c.r), Channel16(c.g), Channel16(c.b), 0xFFFF});
      }
    }
    return pixels;
  }
};

// For a channel known to lie in [0, 1], where clamping plays no part.
std::uint16_t Truncated16(float c) {
  std::int64_t n = -1;
  EXPECT_TRUE(c >= 0.0f && c <= 1.0f && TruncateToInt64(static_cast<double>(c) * 65535.0, n))
      << c;
  return static_cast<std::uint16_t>(n);
}

struct GridCase {
  const char* name;
  int size;
  std::vector<float> u;  // every row's samples across
  std::vector<float> v;  // one per row, top first
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class SamplingGrid : public PixelTest, public ::testing::WithParamInterface<GridCase> {};

// High (0.5, 0.5, 0.5) and Low (0.75, 0.25, 0.6) keep every channel in [0, 1] for any wave
// factor in [-2, 2]; iterations of 1e-6 turn a sample one float step away into another pixel.
TEST_P(SamplingGrid, EachPixelIsThePreviewColorAtItsAccumulatedPosition) {
  const GridCase& c = GetParam();
  texture->SetColor(0, Color(0.5f, 0.5f, 0.5f), 0);
  texture->SetColor(1, Color(0.75f, 0.25f, 0.6f), 0);
  texture->SetUXIter(1e-6f, 0);
  texture->SetVYIter(1e-6f, 0);
  const std::vector<BMM_Color_64> pixels = Render(c.size);
  ASSERT_EQ(pixels.size(), c.u.size() * c.v.size());
  for (int y = 0; y < c.size; ++y) {
    for (int x = 0; x < c.size; ++x) {
      const ColorA e = texture->PreviewColor(c.u[x], c.v[y]);
      const BMM_Color_64 want{Truncated16(e.r), Truncated16(e.g), Truncated16(e.b), 0xFFFF};
      EXPECT_EQ(pixels[y * c.size + x], want) << "x " << x << " y " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SamplingGrid,
    ::testing::Values(
        GridCase{"One", 1, {0.0f}, {0.5f}},
        // d = 0.33333334; 0.33333334 + 0.33333334 = 0.6666667; v starts at 1 - 1/6 and steps
        // down by d: 0.8333333, 0.49999997, 0.16666663
        GridCase{"Three", 3, {0.0f, 0.33333334f, 0.6666667f}, {0.8333333f, 0.49999997f, 0.16666663f}},
        GridCase{"Four", 4, {0.0f, 0.25f, 0.5f, 0.75f}, {0.875f, 0.625f, 0.375f, 0.125f}}),
    CaseName());

struct ChannelCase {
  const char* name;
  float channel;
  std::uint16_t value;
};

void PrintTo(const ChannelCase& c, std::ostream* os) { *os << c.name; }

class ChannelConversion : public PixelTest, public ::testing::WithParamInterface<ChannelCase> {};

// With High and Low alike, the blend is that color whatever the wave does.
TEST_P(ChannelConversion, ClampsToZeroOneThenScalesAndTruncates) {
  const ChannelCase& c = GetParam();
  texture->inputColor[0] = texture->inputColor[1] = Color(c.channel, c.channel, c.channel);
  const BMM_Color_64 want{c.value, c.value, c.value, 0xFFFF};
  EXPECT_EQ(Render(1), std::vector<BMM_Color_64>{want});
}

INSTANTIATE_TEST_SUITE_P(
    Channels, ChannelConversion,
    ::testing::Values(ChannelCase{"One", 1.0f, 0xFFFF},
                      ChannelCase{"Half", 0.5f, 0x7FFF},  // 32767.5
                      ChannelCase{"Zero", 0.0f, 0}, ChannelCase{"NegativeZero", -0.0f, 0},
                      ChannelCase{"JustBelowOne", 0.99999994f, 0xFFFE},  // 65534.996
                      ChannelCase{"AboveOne", 1.2f, 0xFFFF}, ChannelCase{"Two", 2.0f, 0xFFFF},
                      ChannelCase{"BelowZero", -0.25f, 0}, ChannelCase{"MinusOne", -1.0f, 0},
                      ChannelCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0}),
    CaseName());

// Defaults: High (0.8, 0.2, 0.7), Low (1, 0, 0); where the wave factor passes 1, red passes
// 1 and green falls below 0.
TEST_F(PixelTest, DefaultInputsBeyondTheirRangeShowClampedNotWrapped) {
  constexpr int SIZE = 16;
  const std::vector<BMM_Color_64> pixels = Render(SIZE);
  const float d = 1.0f / SIZE;
  int beyond = 0;
  float v = 1.0f - 0.5f * d;
  for (int y = 0; y < SIZE; ++y, v -= d) {
    float u = 0.0f;
    for (int x = 0; x < SIZE; ++x, u += d) {
      const ColorA c = texture->PreviewColor(u, v);
      const BMM_Color_64& p = pixels[y * SIZE + x];
      if (c.r > 1.0f) {
        EXPECT_EQ(p.r, 0xFFFF) << "x " << x << " y " << y;
      }
      if (c.g < 0.0f) {
        EXPECT_EQ(p.g, 0) << "x " << x << " y " << y;
      }
      beyond += c.r > 1.0f && c.g < 0.0f;
    }
  }
  EXPECT_GT(beyond, 0) << "the defaults should leave [0, 1] somewhere";
}

// Sizes that leave every count of lanes over at a row's end, and colors that take the channels
// past both ends of [0, 1], to infinity and to not a number.
TEST_F(PixelTest, EveryInstructionSetGivesTheScalarPathsPixels) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<std::pair<Color, Color>> colors = {
      {Color(0.8f, 0.2f, 0.7f), Color(1.0f, 0.0f, 0.0f)},
      {Color(2.0f, -1.0f, 0.5f), Color(-0.0f, 3e38f, nan)},
      {Color(inf, -inf, 1.0f), Color(0.0f, 1.0f, -inf)}};
  texture->SetUXIter(0.013f, 0);
  for (int size : {2, 5, 7, 9, 33, 257}) {
    for (const auto& [high, low] : colors) {
      texture->inputColor[0] = high;
      texture->inputColor[1] = low;
      const std::vector<BMM_Color_64> pixels = Render(size);
      EXPECT_EQ(pixels.size(), static_cast<std::size_t>(size) * size);
    }
  }
}

TEST_F(PixelTest, SubMapsPlayNoPartInThePreview) {
  const std::vector<BMM_Color_64> plain = Render(4);
  for (int i : {0, 1}) {
    auto* map = new ::testing::StrictMock<MockTextureMap>();
    EXPECT_CALL(*map, UpdateCache(_, _)).Times(AnyNumber());  // nothing else is asked of it
    texture->SetSubMap(i, map);
  }
  EXPECT_EQ(Render(4), plain);
}
}  // namespace
