// lumatide-host panel end to end: the editor page of a texture made by lumatide.DLT, drawn
// to an 8-bit RGB PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/child_process.h"
#include "support/png_picture.h"
#include "support/temp_folder.h"

namespace {
// The page is 217 x 186 dialog units; its font's base units are 6 x 13 pixels.
constexpr int PAGE_WIDTH = 326;   // 217 * 6 / 4, rounded
constexpr int PAGE_HEIGHT = 302;  // 186 * 13 / 8, rounded
// Above it, the coordinate generator's page, 62 units high, each under an 18-pixel title.
constexpr int TITLE_HEIGHT = 18;
constexpr int COORDINATES_HEIGHT = 101;  // 62 * 13 / 8, rounded

struct Rgb8 {
  int r, g, b;
};

long CountOf(const PngPicture& png, Rgb8 c) {
  long n = 0;
  for (int y = 0; y < png.height; ++y) {
    for (int x = 0; x < png.width; ++x) {
      n += png.At(x, y, 0) == c.r && png.At(x, y, 1) == c.g && png.At(x, y, 2) == c.b;
    }
  }
  return n;
}

PngPicture DrawPanel(const std::vector<std::string>& options, TempFolder& folder) {
  std::vector<std::string> args = {"panel", "--out", "page.png"};
  args.insert(args.end(), options.begin(), options.end());
  const ProcessRun run = RunHost(args, folder.Path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "page.png\n");
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"page.png"}) << "no temporary file left";
  return ReadPng(folder / "page.png");
}

TEST(PanelCommand, DrawsThePageWithTheSwatchesInTheTexturesColors) {
  TempFolder folder;
  const PngPicture png = DrawPanel({"--scale", "1"}, folder);
  ASSERT_EQ(png.error, "");
  EXPECT_EQ(png.bitDepth, 8);
  EXPECT_EQ(png.channels, 3);
  EXPECT_EQ(png.width, PAGE_WIDTH);
  EXPECT_GT(png.height, PAGE_HEIGHT) << "the page under its rollup title";
  // Each swatch is 40 x 14 units (60 x 23 pixels); its sunken frame takes two pixels a side.
  const long high = CountOf(png, {0xCC, 0x33, 0xB2});
  const long low = CountOf(png, {0xFF, 0x00, 0x00});
  EXPECT_GE(high, 56 * 18);
  EXPECT_GE(low, 56 * 18);
}

TEST(PanelCommand, ShowsTheSettingsAndScalesEveryPixel) {
  TempFolder small, large;
  const std::vector<std::string> settings = {"--set", "high=0,0.5,1", "--map", "low=checker"};
  std::vector<std::string> once = settings, twice = settings;
  once.insert(once.end(), {"--scale", "1"});
  twice.insert(twice.end(), {"--scale", "3"});
  const PngPicture a = DrawPanel(once, small);
  const PngPicture b = DrawPanel(twice, large);
  ASSERT_EQ(a.error, "");
  ASSERT_EQ(b.error, "");
  EXPECT_EQ(b.width, 3 * a.width);
  EXPECT_EQ(b.height, 3 * a.height);
  const Rgb8 set{0, 128, 255};  // 0.5 * 255 + 0.5 = 128
  EXPECT_EQ(CountOf(a, {0xCC, 0x33, 0xB2}), 0) << "the default color is gone";
  EXPECT_GE(CountOf(a, set), 56 * 18);
  EXPECT_EQ(CountOf(b, set), 9 * CountOf(a, set)) << "the swatch grows with the scale";
}

// The coordinate generator's page comes first and shows the mapping: only its rows change
// with --offset, --tiling and --angle, and the texture's page below stays as it was.
TEST(PanelCommand, DrawsTheMappingInTheCoordinatesPageAboveTheTexturesPage) {
  TempFolder plain, mapped;
  const PngPicture a = DrawPanel({"--scale", "1"}, plain);
  const PngPicture b =
      DrawPanel({"--scale", "1", "--offset", "0.25,0.5", "--tiling", "2,3", "--angle", "30"},
                mapped);
  ASSERT_EQ(a.error, "");
  ASSERT_EQ(b.error, "");
  ASSERT_EQ(a.height, 2 * TITLE_HEIGHT + COORDINATES_HEIGHT + PAGE_HEIGHT);
  ASSERT_EQ(b.height, a.height);
  const int texturePage = TITLE_HEIGHT + COORDINATES_HEIGHT;
  int firstChanged = a.height, lastChanged = -1;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        if (a.At(x, y, c) != b.At(x, y, c)) {
          firstChanged = std::min(firstChanged, y);
          lastChanged = std::max(lastChanged, y);
        }
      }
    }
  }
  EXPECT_GE(firstChanged, TITLE_HEIGHT) << "the title stays";
  EXPECT_LT(lastChanged, texturePage) << "the texture's page stays";
  // The three rows of fields (at 16, 30 and 46 units) all changed.
  EXPECT_LE(firstChanged, 16 * 13 / 8 + TITLE_HEIGHT + 8);
  EXPECT_GE(lastChanged, 46 * 13 / 8 + TITLE_HEIGHT);
}

}  // namespace
