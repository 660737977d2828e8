// lumatide-host animate end to end: one file per frame, each the texture at its frame's time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "tests/app/exr_picture.h"
#include "support/case_name.h"
#include "support/child_process.h"
#include "support/png_picture.h"
#include "support/temp_folder.h"
#include "tests/app/wave_formula.h"

namespace {
constexpr int W = 12, H = 9;

void ExpectFrame(const std::string& path, const WaveParams& p) {
  const ExrPicture picture = ReadExr(path);
  ASSERT_EQ(picture.error, "") << path;
  ASSERT_EQ(picture.width, W);
  ASSERT_EQ(picture.height, H);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const ColorA want = RenderedColor(p, PixelU(x, W), PixelV(y, H));
      ASSERT_EQ(std::memcmp(&want, &picture.At(x, y), sizeof want), 0)
          << path << " pixel (" << x << ", " << y << ")";
    }
  }
}

TEST(Animate, RendersEachFrameAtItsOwnTimeIntoItsNumberedFile) {
  TempFolder folder;
  // Frames are 160 ticks apart: ux-phase runs 0 at frame 0 to 4 at frame 4 (tick 640).
  const ProcessRun run = RunHost({"animate", "--frames", "-1..2", "--width", "12", "--height", "9",
                               "--key", "ux-phase@0=0", "--key", "ux-phase@640=4", "--set",
                               "low=0,0,1", "--out", "wave_%03d.exr"},
                              folder.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"wave_-01.exr", "wave_000.exr",
                                                      "wave_001.exr", "wave_002.exr"}));
  // Not a terminal: a plain line per frame.
  EXPECT_EQ(run.err,
            "frame -1 (1 of 4): wave_-01.exr\n"
            "frame 0 (2 of 4): wave_000.exr\n"
            "frame 1 (3 of 4): wave_001.exr\n"
            "frame 2 (4 of 4): wave_002.exr\n");
  for (int frame = -1; frame <= 2; ++frame) {
    WaveParams p;
    p.low = Color(0.0f, 0.0f, 1.0f);
    p.uxPhase = static_cast<float>(frame < 0 ? 0 : frame);  // held before the first key
    char name[32];
    std::snprintf(name, sizeof name, "wave_%03d.exr", frame);
    ExpectFrame(folder / name, p);
  }
}

TEST(Animate, QuietPrintsNothingAndPercentSignsStayLiteral) {
  TempFolder folder;
  const ProcessRun run = RunHost(
      {"animate", "--frames", "3..4", "--size", "4", "--quiet", "--out", "100%%_%d.png"},
      folder.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"100%_3.png", "100%_4.png"}));
  EXPECT_EQ(ReadPng(folder / "100%_3.png").width, 4);
}

// The ends of int's range: the run stops at the last frame rather than wrapping past it.
struct RangeEnd {
  const char* name;
  const char* frames;
  std::vector<std::string> files;
};

void PrintTo(const RangeEnd& c, std::ostream* os) { *os << c.name; }

class AnimateRangeEnd : public ::testing::TestWithParam<RangeEnd> {};

TEST_P(AnimateRangeEnd, WritesTheRangeAndStops) {
  TempFolder folder;
  ChildProcess child(HostArgs({"animate", "-s", "1", "-q", "--fps", "4800", "--frames",
                               GetParam().frames, "-o", "x%d.png"}),
                     folder.Path());
  const ProcessRun run = child.Wait(std::chrono::seconds(20));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(folder.Files(), GetParam().files);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AnimateRangeEnd,
    ::testing::Values(
        RangeEnd{"last_frame_of_int", "2147483647..2147483647", {"x2147483647.png"}},
        RangeEnd{"two_last_frames_of_int", "2147483646..2147483647",
                 {"x2147483646.png", "x2147483647.png"}},
        RangeEnd{"first_frame_of_int", "-2147483648..-2147483648", {"x-2147483648.png"}}),
    CaseName());
}  // namespace
