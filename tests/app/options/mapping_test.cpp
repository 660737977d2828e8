// Placing the texture: --offset, --tiling and --angle set the coordinate generator's own
// parameters, which animate, travel with scenes and show in info; --seamless makes the
// picture tile. Renders are checked against the wave worked out at coordinates mapped here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/app/exr_picture.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "tests/app/wave_formula.h"

namespace {
ProcessRun RunOk(const TempFolder& folder, std::vector<std::string> args) {
  const ProcessRun run = RunHost(args, folder.Path());
  EXPECT_EQ(run.status, 0) << run.err;
  return run;
}

ExrPicture Read(const TempFolder& folder, const std::string& name) {
  ExrPicture picture = ReadExr(folder / name);
  EXPECT_EQ(picture.error, "");
  return picture;
}

// The largest difference of any channel between two pictures of one size.
float Largest(const ExrPicture& a, const ExrPicture& b, int dx = 0, int dy = 0) {
  float worst = 0.0f;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const ColorA& p = a.At(x, y);
      const ColorA& q = b.At((x + dx) % b.width, (y + dy) % b.height);
      for (float d : {p.r - q.r, p.g - q.g, p.b - q.b}) worst = std::fmax(worst, std::fabs(d));
    }
  }
  return worst;
}

TEST(Mapping, ARotatedTiledRenderIsTheWaveAtTheMappedCoordinates) {
  TempFolder folder;
  constexpr int W = 48, H = 32;
  RunOk(folder, {"render", "-q", "--width", "48", "--height", "32", "--offset", "0.1,-0.2",
               "--tiling", "2,3", "--angle", "30", "-o", "mapped.exr"});
  const ExrPicture picture = Read(folder, "mapped.exr");
  ASSERT_EQ(picture.width, W);
  const WaveParams p;
  const double a = 30.0 * 3.14159265358979323846 / 180.0;
  float worst = 0.0f;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      // Tiled and offset about the map's centre, then turned about it.
      const double s = PixelU(x, W) * 2.0 + 0.1 - 0.5, r = PixelV(y, H) * 3.0 - 0.2 - 0.5;
      const ColorA want = RenderedColor(p, static_cast<float>(std::cos(a) * s - std::sin(a) * r + 0.5),
                                        static_cast<float>(std::sin(a) * s + std::cos(a) * r + 0.5));
      const ColorA& got = picture.At(x, y);
      for (float d : {got.r - want.r, got.g - want.g, got.b - want.b}) {
        worst = std::fmax(worst, std::fabs(d));
      }
      EXPECT_EQ(got.a, 1.0f);
    }
  }
  // The wave moves a channel by at most about 7 per mapped unit; the mapping's 32-bit
  // rounding by some 1e-7 of a unit.
  EXPECT_LT(worst, 1e-4f);
}

TEST(Mapping, AnimatesWithKeysInAnyTimeForm) {
  TempFolder folder;
  // Halfway through one second: offset-u 0.5, angle 45.
  RunOk(folder, {"render", "-q", "-s", "24", "--key", "offset-u@0f=0", "--key", "offset-u@1s=1",
               "--key", "angle@0=0", "--key", "angle@4800=90", "--time", "0.5s", "-o", "keyed.exr"});
  RunOk(folder, {"render", "-q", "-s", "24", "--offset", "0.5,0", "--angle", "45", "-o", "set.exr"});
  RunOk(folder, {"render", "-q", "-s", "24", "-o", "still.exr"});
  EXPECT_EQ(folder.Read("keyed.exr"), folder.Read("set.exr"));
  EXPECT_GT(Largest(Read(folder, "keyed.exr"), Read(folder, "still.exr")), 0.1f);
}

TEST(Mapping, TravelsWithTheSceneAndShowsInInfo) {
  TempFolder folder;
  const std::vector<std::string> mapping = {"--offset", "0.25,0.5", "--tiling", "2,1.5",
                                            "--angle", "30", "--key", "offset-v@10f=0.75"};
  std::vector<std::string> save = {"scene", "save", "-q", "placed.lts"};
  save.insert(save.end(), mapping.begin(), mapping.end());
  RunOk(folder, save);
  // The --offset of an animated Offset V is its key at 0.
  for (const char* t : {"0", "800", "1600"}) {
    std::vector<std::string> direct = {"render", "-q", "-s", "16", "-t", t, "-o", "direct.exr"};
    direct.insert(direct.end(), mapping.begin(), mapping.end());
    RunOk(folder, direct);
    RunOk(folder, {"render", "-q", "-s", "16", "-t", t, "--scene", "placed.lts", "-o", "loaded.exr"});
    EXPECT_EQ(folder.Read("loaded.exr"), folder.Read("direct.exr")) << "at time " << t;
  }
  const ProcessRun scene = RunOk(folder, {"scene", "info", "placed.lts"});
  for (const char* line : {"    mapping: offset (0.25, 0.5), tiling (2, 1.5), angle 30 degrees\n",
                           "      0  Offset U                 0.25\n",
                           "      4  Angle                    30\n",
                           "          key at frame 10 (1600 ticks): 0.75\n"}) {
    EXPECT_NE(scene.out.find(line), std::string::npos) << line << "in:\n" << scene.out;
  }
  const ProcessRun info = RunOk(folder, {"info"});
  for (const char* line : {"      0  High (OFF)               color 0 to 1    0.8,0.2,0.7 #e77cda\n",
                           "      3  UX Iterations (UX Iter)  Default         0.1\n",
                           "    coordinates: 5\n", "      2  Tiling U                 Default         1\n",
                           "      4  Angle                    Angle (degrees) 0\n"}) {
    EXPECT_NE(info.out.find(line), std::string::npos) << line << "in:\n" << info.out;
  }
}

TEST(Seamless, AShiftByHalfATileIsThePictureRolledByHalf) {
  TempFolder folder;
  constexpr int SIDE = 64;
  const ProcessRun base = RunOk(folder, {"render", "-q", "-s", "64", "--tiling", "2,3",
                                       "--seamless", "-o", "base.exr"});
  // 2 / (2 pi 0.1) = 3.2 waves across: 3 fit; 3 / (2 pi 0.1) = 4.8 up: 5.
  EXPECT_EQ(base.err, "uxIter 0.1 -> 0.106103 (3 cycles)\nvyIter 0.1 -> 0.095493 (5 cycles)\n");
  // Half a tile of the picture is half its tiling in the map's own units.
  RunOk(folder, {"render", "-q", "-s", "64", "--tiling", "2,3", "--offset", "1,1.5", "--seamless",
               "-o", "shifted.exr"});
  RunOk(folder, {"render", "-q", "-s", "64", "--tiling", "2,3", "-o", "plain.exr"});
  RunOk(folder, {"render", "-q", "-s", "64", "--tiling", "2,3", "--offset", "1,1.5", "-o",
               "plain_shifted.exr"});
  EXPECT_LT(Largest(Read(folder, "shifted.exr"), Read(folder, "base.exr"), SIDE / 2, SIDE / 2), 1e-4f);
  EXPECT_GT(Largest(Read(folder, "plain_shifted.exr"), Read(folder, "plain.exr"), SIDE / 2, SIDE / 2),
            0.1f)
      << "without --seamless the picture should not tile";
}

TEST(Seamless, SnapsALongWaveToOneCycleAndLeavesAFittingOne) {
  TempFolder folder;
  // 1 / (2 pi 1.5) is a tenth of a wave across: at least one must fit.
  const ProcessRun snapped = RunOk(folder, {"scene", "save", "-q", "s.lts", "--set", "ux-iter=1.5",
                                          "--seamless"});
  EXPECT_EQ(snapped.err, "uxIter 1.5 -> 0.159155 (1 cycle)\nvyIter 0.1 -> 0.0795775 (2 cycles)\n");
  const ProcessRun again = RunOk(folder, {"render", "-q", "-s", "8", "--scene", "s.lts", "--seamless",
                                        "-o", "s.png"});
  EXPECT_EQ(again.err, "");
}
}  // namespace
