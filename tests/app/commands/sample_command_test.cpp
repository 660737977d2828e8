// lumatide-host sample end to end: the picture it writes is the sample renderer's picture of
// the texture the options make, as an 8-bit sRGB PNG.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/output/frame_buffer_samples.h"
#include "standin/sample/sample_renderer.h"
#include "support/case_name.h"
#include "support/child_process.h"
#include "support/png_picture.h"
#include "support/temp_folder.h"
#include "host/paramblock.h"
#include "texture/lumatide.h"
#include "texture/lumatide_params.h"

using namespace standin;

namespace {
// Each case states one picture twice: as command-line options for the host program, and as the
// settings, texture edit and time that should give the same picture when the sample renderer is
// called directly. The test runs the program in a temporary folder, reads back the PNG it wrote,
// renders the second form in process and compares the two channel by channel. A change to one half
// of a case therefore needs the same change in the other.
struct SampleCase {
  const char* name;
  std::vector<std::string> args;  // after "sample -s 24 -o ball.png"
  SampleSettings settings;
  // Does nothing by default, so a case without texture options is compared with a newly made
  // texture.
  std::function<void(Lumatide&)> edit = [](Lumatide&) {};
  TimeTick time = 0;
};

class SampleCommandPicture : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleCommandPicture, IsTheSampleRenderersPictureOfTheTexture) {
  constexpr int SIDE = 24;
  const SampleCase& c = GetParam();
  TempFolder folder;
  std::vector<std::string> args = {"sample", "-s", std::to_string(SIDE), "-o", "ball.png"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const ProcessRun run = RunHost(args, folder.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "ball.png\n");
  // The whole folder listing is compared, so a stray file left beside the picture fails too.
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"ball.png"});
  const PngPicture png = ReadPng(folder / "ball.png");
  // These are ASSERTs because the loops below read 24 x 24 pixels of three channels and rely on
  // that shape.
  ASSERT_EQ(png.error, "");
  ASSERT_EQ(png.width, SIDE);
  ASSERT_EQ(png.height, SIDE);
  ASSERT_EQ(png.bitDepth, 8);
  ASSERT_EQ(png.channels, 3);

  // Made after the last ASSERT: a failing ASSERT returns from the test at once and would skip
  // DeleteMe.
  Lumatide* texture = new Lumatide();
  c.edit(*texture);
  std::vector<ColorA> want(SIDE * SIDE);
  SampleRenderer(2).Render(*texture, c.time, c.settings, SIDE, SIDE, want.data());
  texture->DeleteMe();
  int wrong = 0;
  for (int y = 0; y < SIDE; ++y) {
    for (int x = 0; x < SIDE; ++x) {
      // Rows follow one another from y = 0: pixel (5, 2) is element 2 * 24 + 5 = 53.
      const ColorA& p = want[static_cast<std::size_t>(y) * SIDE + x];
      const float channels[3] = {p.r, p.g, p.b};
      for (int i = 0; i < 3; ++i) {
        const std::uint16_t expected = lumatide_host::FrameBufferChannel(channels[i], 8, true);
        // The count rises only on a mismatch, and on each one, but only the first three are
        // printed; the check after the loops reports the total.
        if (png.At(x, y, i) != expected && ++wrong <= 3) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << i << ": got "
                        << png.At(x, y, i) << ", want " << expected;
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

SampleSettings Made(SampleObject object, SampleCamera camera, int samples, float bumpScale) {
  return {object, camera, samples, bumpScale};
}

// Settings a case leaves out of its options must appear in Made as the defaults: the plane case
// names no camera and expects PERSPECTIVE.
INSTANTIATE_TEST_SUITE_P(
    Table, SampleCommandPicture,
    ::testing::Values(
        // The defaults: a perspective sphere, 3 x 3 rays a pixel, the relief as it is.
        SampleCase{"SphereByDefault", {}, Made(SampleObject::SPHERE, SampleCamera::PERSPECTIVE, 3, 1.0f)},
        SampleCase{"PlaneWithoutRelief",
                   {"--object", "plane", "--bump-scale", "0", "--samples", "1"},
                   Made(SampleObject::PLANE, SampleCamera::PERSPECTIVE, 1, 0.0f)},
        SampleCase{"CubeOrthographicWithAStrongerRelief",
                   {"--object", "Cube", "--camera", "orthographic", "--bump-scale", "-2.5"},
                   Made(SampleObject::CUBE, SampleCamera::ORTHOGRAPHIC, 3, -2.5f)},
        SampleCase{"TheTextureOptionsAtATime",
                   {"--set", "ux-iter=0.1", "--key", "vy-phase@0=0", "--key", "vy-phase@20f=2",
                    "-t", "10f", "--samples", "2"},
                   Made(SampleObject::SPHERE, SampleCamera::PERSPECTIVE, 2, 1.0f),
                   [](Lumatide& texture) {
                     // The same edits as the options above. The time, 10 frames or 1600 ticks,
                     // lies midway between the keys at frames 0 and 20, so the picture depends on
                     // the value between them.
                     texture.SetUXIter(0.1f, 0);
                     texture.paramBlock->SetKey(PARAM_VY_PHASE, 0, 0.0f);
                     texture.paramBlock->SetKey(PARAM_VY_PHASE, 20 * TICKS_PER_FRAME, 2.0f);
                   },
                   1600}),
    CaseName());
}  // namespace
