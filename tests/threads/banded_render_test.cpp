// Frames rendered a band of rows at a time and written as the bands come: the file is the same,
// byte for byte, whatever the band's height and the number of threads, and the same as the
// whole picture rendered as one band.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/output/frame_renderer.h"
#include "app/loading/plugin_texture.h"
#include "support/case_name.h"
#include "support/temp_folder.h"

using namespace standin;
using namespace lumatide_host;

namespace {
struct Frame {
  const char* name;
  int width, height;
  ImageFormat format;
  PictureOptions options = {};
};

void PrintTo(const Frame& f, std::ostream* os) { *os << f.name; }

PictureOptions With(void (*change)(PictureOptions&)) {
  PictureOptions o;
  change(o);
  return o;
}

class BandedRender : public ::testing::TestWithParam<Frame> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(plugin.Load(LUMATIDE_PLUGIN_PATH, error)) << error;
    IParamBlock* block = plugin.Parameters();
    ASSERT_NE(block, nullptr);
    block->SetKey(2, 0, 0.0f);  // ux-phase animated, so the time matters
    block->SetKey(2, 320, 3.0f);
  }

  // The frame's file with bands of bandRows rows (0: as many as the budget allows).
  std::string Render(int bandRows, int threads, const std::string& name) {
    const Frame& f = GetParam();
    FrameRenderer frames(f.width, f.height, threads, f.options, bandRows);
    std::string error;
    EXPECT_TRUE(frames.RenderToFile(plugin.Map(), 100, (folder / name).string(), f.format, error))
        << error;
    return folder.Read(name);
  }

  PluginTexture plugin;
  TempFolder folder;
};

TEST_P(BandedRender, WritesTheSameBytesWhateverTheBandsAndThreads) {
  const Frame& f = GetParam();
  const std::string whole = Render(f.height, 1, "whole");
  ASSERT_FALSE(whole.empty());
  for (int rows : {1, 3, 7, 0}) {
    for (int threads : {1, 4}) {
      EXPECT_TRUE(Render(rows, threads, "banded") == whole)
          << "bands of " << rows << " rows on " << threads << " threads";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, BandedRender,
    ::testing::Values(
        Frame{"png_one_pixel", 1, 1, ImageFormat::PNG}, Frame{"exr_one_pixel", 1, 1, ImageFormat::EXR},
        Frame{"png_one_row", 37, 1, ImageFormat::PNG}, Frame{"exr_one_row", 37, 1, ImageFormat::EXR},
        // 13 and 61 rows are no multiple of 3 or 7; 61 is more than an OpenEXR block of 16 rows.
        Frame{"png_tall", 5, 13, ImageFormat::PNG}, Frame{"exr_tall", 5, 61, ImageFormat::EXR},
        Frame{"exr_half_piz", 64, 61, ImageFormat::EXR,
              With([](PictureOptions& o) { o.half = true, o.compression = ExrCompression::PIZ; })},
        Frame{"exr_mono", 20, 35, ImageFormat::EXR,
              With([](PictureOptions& o) { o.channel = RenderChannel::MONO; })},
        Frame{"png_bump_16", 64, 61, ImageFormat::PNG,
              With([](PictureOptions& o) { o.channel = RenderChannel::BUMP, o.depth = 16; })},
        // Past one stream's 4 MiB of rows: compressed in pieces.
        Frame{"png_in_pieces", 1100, 1000, ImageFormat::PNG}),
    CaseName());

// A band is whole rows, one at the least, never more than the picture has; the bands stay
// within half the budget whatever the picture's size, and a small picture is one band.
TEST(BandRows, FillHalfTheBudgetWithWholeRows) {
  for (int side : {1, 7, 512, 4096, 16384, 65535}) {
    const int rows = FrameRenderer::BandRows(side, side);
    EXPECT_GE(rows, 1) << side;
    EXPECT_LE(rows, side) << side;
    EXPECT_LE(FrameRenderer::BytesFor(side, side), FrameRenderer::PIXEL_BUDGET / 2) << side;
    EXPECT_GT(FrameRenderer::BytesFor(side, side) + side * sizeof(ColorA) * FrameRenderer::BANDS,
              std::min<std::uint64_t>(FrameRenderer::PIXEL_BUDGET / 2,
                                      FrameRenderer::BANDS * sizeof(ColorA) *
                                          static_cast<std::uint64_t>(side) * side))
        << side << ": the bands could hold another row";
  }
  EXPECT_EQ(FrameRenderer::BandRows(512, 512), 512);
}
}  // namespace
