// Bitmap 110, the panel's banner, as the plug-in library carries it and as the .bmp file of a
// Windows build holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "standin/windowing/module_resources.h"
#include "support/little_endian.h"
#include "tests/resources/plugin_module.h"

using namespace standin;

namespace resource_test {
namespace {

// The three parts of the resource in order: a 40-byte header, 256 palette entries of 4 bytes, then
// 56 rows of 308 bytes.
constexpr std::size_t INFO_HEADER = 40;
constexpr std::size_t PALETTE = 256 * 4;
constexpr std::size_t STRIDE = 308;  // 307 pixels padded to a multiple of 4
constexpr std::size_t ROWS = 56;

// Loads the plug-in library and finds the bitmap in it for each test. The span owns no bytes, so
// the module is kept as a member beside it.
class Banner : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can read the
    // bytes without checking again.
    ASSERT_NE(plugin.instance, nullptr) << plugin.error;
    dib = FindModuleResource(plugin.instance, RT_BITMAP, 110, 1033);
    // 40 + 1024 + 308 * 56 = 18312 bytes. The fixed offsets used by the tests rely on this exact
    // size.
    ASSERT_EQ(dib.size(), INFO_HEADER + PALETTE + STRIDE * ROWS);
  }
  PluginModule plugin{LUMATIDE_PLUGIN_PATH};
  std::span<const std::uint8_t> dib;
};

TEST_F(Banner, InfoHeaderDescribesA307By56BottomUpEightBitUncompressedBitmap) {
  EXPECT_EQ(Dword(dib, 0), INFO_HEADER);
  EXPECT_EQ(static_cast<std::int32_t>(Dword(dib, 4)), 307);
  EXPECT_EQ(static_cast<std::int32_t>(Dword(dib, 8)), 56);  // positive height: bottom-up
  EXPECT_EQ(Word(dib, 12), 1);                              // planes
  EXPECT_EQ(Word(dib, 14), 8);                              // bits per pixel
  EXPECT_EQ(Dword(dib, 16), 0u);                            // BI_RGB
  const std::uint32_t imageSize = Dword(dib, 20);
  // An uncompressed bitmap may leave its image size at 0; otherwise it must be 308 * 56 = 17248,
  // padding included.
  EXPECT_TRUE(imageSize == 0 || imageSize == STRIDE * ROWS) << imageSize;
  const std::uint32_t colorsUsed = Dword(dib, 32);
  EXPECT_TRUE(colorsUsed == 0 || colorsUsed == 256) << colorsUsed;  // 0 also means all 256
}

TEST_F(Banner, PaletteHas256EntriesAndRowsArePaddedWithZeros) {
  std::set<std::uint32_t> colors;
  for (std::size_t i = 0; i < 256; ++i) {
    const std::size_t at = INFO_HEADER + 4 * i;
    EXPECT_EQ(dib[at + 3], 0) << "reserved byte of palette entry " << i;
  }
  const auto pixels = dib.subspan(INFO_HEADER + PALETTE);
  for (std::size_t row = 0; row < ROWS; ++row) {
    // Pixels take bytes 0 to 306 of a row, which leaves byte 307 as the only padding.
    EXPECT_EQ(pixels[row * STRIDE + 307], 0) << "padding of row " << row;
    for (std::size_t x = 0; x < 307; ++x) {
      // Collects the colors that pixels really use, not those merely listed. A pixel of value 5
      // reads the entry at 40 + 4 * 5 = 60, and the mask drops its reserved byte.
      colors.insert(Dword(dib, INFO_HEADER + 4 * pixels[row * STRIDE + x]) & 0xFFFFFF);
    }
  }
  // A picture, not a blank: the wave's ramp and the lettering.
  EXPECT_GT(colors.size(), 32u);
}

TEST_F(Banner, BitmapFileIsTheResourceBehindAFileHeader) {
  std::ifstream in(LUMATIDE_BMP_PATH, std::ios::binary);
  ASSERT_TRUE(in) << LUMATIDE_BMP_PATH;
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
  // The file adds only a 14-byte header: 14 + 18312 = 18326 bytes.
  ASSERT_EQ(file.size(), 14 + dib.size());
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Dword(file, 2), file.size());
  EXPECT_EQ(Dword(file, 6), 0u);  // reserved
  // The offset of the pixels from the start of the file: 14 + 40 + 1024 = 1078.
  EXPECT_EQ(Dword(file, 10), 14 + INFO_HEADER + PALETTE);
  EXPECT_TRUE(std::equal(dib.begin(), dib.end(), file.begin() + 14));
}

}  // namespace
}  // namespace resource_test
