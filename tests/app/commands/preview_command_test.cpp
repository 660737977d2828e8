// lumatide-host preview end to end: the viewport's picture of the texture as a 16-bit PNG.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/child_process.h"
#include "support/png_picture.h"
#include "support/temp_folder.h"
#include "tests/app/wave_formula.h"

namespace {
// One row of the table: args follow the word "preview", size is the side of the square picture
// they should give, and params are what the formula is evaluated with for comparison.
struct PreviewCase {
  const char* name;
  std::vector<std::string> args;
  int size;
  WaveParams params;
};

// GoogleTest finds this overload by argument lookup and prints the row's name in messages, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.name; }

class Preview : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(Preview, PixelsAreTheClampedPreviewColorsOnTheViewportGrid) {
  const PreviewCase& c = GetParam();
  TempFolder folder;
  std::vector<std::string> args = {"preview"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const ProcessRun run = RunHost(args, folder.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "lumatide_preview.png\n");
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"lumatide_preview.png"});

  const PngPicture png = ReadPng(folder / "lumatide_preview.png");
  ASSERT_EQ(png.error, "");
  ASSERT_EQ(png.width, c.size);
  ASSERT_EQ(png.height, c.size);
  ASSERT_EQ(png.bitDepth, 16);
  ASSERT_EQ(png.channels, 4);
  // Rows start on their edge at u = 0 and v at the first row's centre; both step by
  // single-precision additions of d = 1/size.
  const float d = 1.0f / static_cast<float>(c.size);
  // Computed in double and then narrowed once. At size 64 the first row is at 1 - 0.5/64 =
  // 0.9921875, and at size 1 the one pixel is at u = 0, v = 0.5.
  float v = static_cast<float>(1.0 - 0.5 / c.size);
  int wrong = 0;
  for (int y = 0; y < c.size; ++y) {
    float u = 0.0f;
    for (int x = 0; x < c.size; ++x) {
      const ColorA p = PreviewedColor(c.params, u, v);
      // Alpha is expected at its full 16-bit value whatever the formula's own alpha is.
      const std::uint16_t want[4] = {Channel16(p.r), Channel16(p.g), Channel16(p.b), 0xFFFF};
      for (int i = 0; i < 4; ++i) {
        // The count goes up on a mismatch alone, because && stops before it otherwise. The first
        // three are described and the rest are just counted.
        if (png.At(x, y, i) != want[i] && ++wrong <= 3) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << i << ": got "
                        << png.At(x, y, i) << ", want " << want[i];
        }
      }
      // Keep the repeated addition: x * d can round differently when d is inexact, as at sizes 3
      // and 37, and the 16-bit values are compared exactly.
      u = u + d;
    }
    v = v - d;
  }
  EXPECT_EQ(wrong, 0);
}

// What the last row's options amount to at tick 80, midway between the keys at 0 and 160: vyIter
// comes out near 0.3, and high is the color given by --set.
WaveParams Keyed() {
  WaveParams p;
  p.high = Color(0.0f, 0.5f, 1.0f);
  // Halfway between the keys, interpolated in double from the 32-bit key values.
  p.vyIter = static_cast<float>(0.2f + (static_cast<double>(0.4f) - 0.2f) * 0.5);
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Preview,
    ::testing::Values(PreviewCase{"defaults", {}, 64, WaveParams()},
                      PreviewCase{"one_pixel", {"--size", "1"}, 1, WaveParams()},
                      PreviewCase{"three_pixels", {"--size=3"}, 3, WaveParams()},
                      PreviewCase{"set_and_keys_at_a_time",
                                  {"--size", "37", "--set", "high=0,0.5,1", "--key",
                                   "vy-iter@0=0.2", "--key", "vy-iter@160=0.4", "--time", "80"},
                                  37, Keyed()}),
    CaseName());
}  // namespace
