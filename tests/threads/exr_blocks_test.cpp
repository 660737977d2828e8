// OpenEXR's ZIP and ZIPS files as the render writes them, a block at a time on many threads:
// read back through OpenEXR's C++ reader and its C core's, every pixel is, bit for bit, what
// the texture gave (to the half's rounding), and the header says what it always said.
#include <Imath/half.h>
#include <OpenEXR/ImfCompression.h>
#include <OpenEXR/ImfLineOrder.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/loading/plugin_texture.h"
#include "app/output/frame_renderer.h"
#include "app/output/image_writer.h"
#include "standin/images/plane_renderer.h"
#include "support/temp_folder.h"
#include "tests/app/exr_picture.h"

using namespace standin;
using namespace lumatide_host;

namespace {
// Renders the plug-in's texture to an EXR file for each pairing of a size with a kind of picture,
// then holds what two readers decode against a second render made in memory. SetUp turns the case
// into the options that both the file's render and Expected() use, so the two pictures should
// differ only in the way they were made. Expected() repeats the steps to the stored values on a
// single thread, and ExpectTheRender compares header, size and pixels for either reader.
struct Shape {
  const char* name;
  int width, height;
};

struct Kind {
  const char* name;
  RenderChannel channel;
  bool half;
  ExrCompression compression;
  std::vector<std::string> channels;  // as the file lists them
};

// 17 rows make one full ZIP block and one of a single row; 61 make three full ones and 13 rows
// over. ZIPS puts each row in a block of its own, so the tall column has 16384 blocks there and
// 1024 under ZIP.
const Shape SHAPES[] = {
    {"one_pixel", 1, 1},
    {"one_row", 37, 1},
    {"a_block_and_a_row", 23, 17},  // ZIP's blocks are 16 rows
    {"no_whole_number_of_blocks", 19, 61},
    {"one_wide_row", 16384, 1},
    {"one_tall_column", 1, 16384},
};

// EXR keeps its channel list sorted by name, hence A before B; the lists are compared in order.
const std::vector<std::string> RGBA = {"A", "B", "G", "R"}, RGB = {"B", "G", "R"}, Y = {"Y"};
const Kind KINDS[] = {
    {"color_zip", RenderChannel::COLOR, false, ExrCompression::ZIP, RGBA},
    {"color_zips", RenderChannel::COLOR, false, ExrCompression::ZIPS, RGBA},
    {"color_half_zip", RenderChannel::COLOR, true, ExrCompression::ZIP, RGBA},
    {"color_half_zips", RenderChannel::COLOR, true, ExrCompression::ZIPS, RGBA},
    {"mono_zip", RenderChannel::MONO, false, ExrCompression::ZIP, Y},
    {"mono_half_zips", RenderChannel::MONO, true, ExrCompression::ZIPS, Y},
    {"bump_zip", RenderChannel::BUMP, false, ExrCompression::ZIP, RGB},
    {"bump_half_zip", RenderChannel::BUMP, true, ExrCompression::ZIP, RGB},
    {"bump_zips", RenderChannel::BUMP, false, ExrCompression::ZIPS, RGB},
};

// GoogleTest finds PrintTo through the argument's namespace, so it has to stay beside its type;
// without it a failing case is shown as raw bytes.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

using Case = std::tuple<Shape, Kind>;

std::string Name(const ::testing::TestParamInfo<Case>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// Comparing bits tells 0 from -0 and lets a NaN match the same NaN, neither of which == does.
std::uint32_t Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

class ExrBlocks : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure here makes GoogleTest skip the test's body, so plugin.Map() is not asked for
    // without a plug-in.
    ASSERT_TRUE(plugin.Load(LUMATIDE_PLUGIN_PATH, error)) << error;
    const auto& [shape, kind] = GetParam();
    options.channel = kind.channel;
    options.half = kind.half;
    options.compression = kind.compression;
    options.bumpScale = 0.75f;  // the gradient as the file holds it, not the bump vector
  }

  // What the texture gives at every pixel, as the file stores it.
  std::vector<ColorA> Expected() {
    const Shape& shape = std::get<0>(GetParam());
    std::vector<ColorA> pixels(static_cast<std::size_t>(shape.width) * shape.height);
    PlaneRenderer(1).Render(plugin.Map(), 0, shape.width, shape.height, pixels.data(),
                            options.channel);
    // The gradient comes before the rounding to half: rounding its input instead would give other
    // values.
    if (options.channel == RenderChannel::BUMP) BumpGradient(pixels.data(), pixels.size(), options);
    if (options.half) {
      for (ColorA& p : pixels) {
        // Through half and back, so 0.1f becomes 0.0999755859375, the value a reader returns for
        // it.
        for (float* c : {&p.r, &p.g, &p.b, &p.a}) *c = static_cast<float>(Imath::half(*c));
      }
    }
    return pixels;
  }

  // Every channel the file has, bit for bit, and its header's fields.
  void ExpectTheRender(const ExrPicture& read, const std::vector<ColorA>& want) {
    const auto& [shape, kind] = GetParam();
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.channels, kind.channels);
    EXPECT_EQ(read.half, kind.half);
    // The core reader gives its own numbers, the same as the C++ reader's.
    EXPECT_EQ(read.compression, kind.compression == ExrCompression::ZIP ? Imf::ZIP_COMPRESSION
                                                                        : Imf::ZIPS_COMPRESSION);
    EXPECT_EQ(read.lineOrder, Imf::INCREASING_Y);
    EXPECT_EQ(read.windowX, 0);
    EXPECT_EQ(read.windowY, 0);
    EXPECT_TRUE(read.displayIsData);
    // These two have to end the check when they fail, since the loop below indexes the read pixels
    // by the expected count.
    ASSERT_EQ(read.width, shape.width);
    ASSERT_EQ(read.height, shape.height);
    int wrong = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
      const ColorA &got = read.pixels[i], &w = want[i];
      // Only the channels the file holds are compared: a mono picture's value is in r, and a bump
      // picture has no alpha.
      const bool same =
          kind.channel == RenderChannel::MONO
              ? Bits(got.r) == Bits(w.r)
          : kind.channel == RenderChannel::BUMP
              ? Bits(got.r) == Bits(w.r) && Bits(got.g) == Bits(w.g) && Bits(got.b) == Bits(w.b)
              : Bits(got.r) == Bits(w.r) && Bits(got.g) == Bits(w.g) &&
                    Bits(got.b) == Bits(w.b) && Bits(got.a) == Bits(w.a);
      // Each wrong pixel is counted but only the first three are printed. At width 23, index 25 is
      // reported as pixel 2, 1.
      if (!same && wrong++ < 3) {
        ADD_FAILURE() << "pixel " << i % shape.width << ", " << i / shape.width << ": got "
                      << got.r << " " << got.g << " " << got.b << " " << got.a << ", want "
                      << w.r << " " << w.g << " " << w.b << " " << w.a;
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  PluginTexture plugin;
  PictureOptions options;
  TempFolder folder;
};

TEST_P(ExrBlocks, EveryReaderDecodesWhatTheTextureGave) {
  const Shape& shape = std::get<0>(GetParam());
  ASSERT_TRUE(WritesRows(ImageFormat::EXR, options));
  FrameRenderer frames(shape.width, shape.height, 4, options);
  std::string error;
  ASSERT_TRUE(frames.RenderToFile(plugin.Map(), 0, folder / "p.exr", ImageFormat::EXR, error))
      << error;
  const std::vector<ColorA> want = Expected();
  {
    SCOPED_TRACE("OpenEXR's C++ reader");
    ExpectTheRender(ReadExr(folder / "p.exr"), want);
  }
  {
    SCOPED_TRACE("OpenEXR's C core reader");
    ExpectTheRender(ReadExrThroughCore(folder / "p.exr"), want);
  }
}

// Six shapes by nine kinds give 54 cases, named like one_row_mono_zip.
INSTANTIATE_TEST_SUITE_P(Pictures, ExrBlocks,
                         ::testing::Combine(::testing::ValuesIn(SHAPES), ::testing::ValuesIn(KINDS)),
                         Name);
}  // namespace
