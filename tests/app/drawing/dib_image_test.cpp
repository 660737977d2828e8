// Bitmap resources decoded for drawing: the banner's own form pixel for pixel, and a clear
// refusal of every other form and of damaged bytes.
#include "app/drawing/dib_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/winapi.h"
#include "resources/generator/dib_bytes.h"
#include "standin/windowing/module_resources.h"
#include "support/case_name.h"
#include "support/little_endian.h"

using namespace standin;
using namespace lumatide_host;

namespace {
// A 5 x 3 picture (rows of 5 pad to a stride of 8) whose pixels show their own position.
IndexedImage Sample() {
  // The pixels hold 1 to 5, 11 to 15 and 21 to 25, top row first. No two are alike, so a flipped
  // row order or a stride of 5 instead of 8 shows up as a wrong colour.
  IndexedImage image(5, 3);
  for (int i = 0; i < 256; ++i) {
    // The three channels follow different ramps, so a swap of red and blue is seen: index 11 is
    // (11, 244, 5).
    image.palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                        static_cast<std::uint8_t>(i / 2)};
  }
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) image.Set(x, y, static_cast<std::uint8_t>(10 * y + x + 1));
  }
  return image;
}

TEST(DibImage, DecodesTheBottomUpRowsTopFirstThroughThePalette) {
  const IndexedImage sample = Sample();
  DibImage image;
  std::string error;
  // Sizes are asserted before the pixel loop, since At would otherwise be asked for pixels the
  // image may not have.
  ASSERT_TRUE(image.Decode(DibBytes(sample), error)) << error;
  ASSERT_EQ(image.Width(), 5);
  ASSERT_EQ(image.Height(), 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      const PaletteEntry& want = sample.palette[sample.At(x, y)];
      const Rgb got = image.At(x, y);
      EXPECT_EQ((std::vector<int>{got.r, got.g, got.b}),
                (std::vector<int>{want.red, want.green, want.blue}))
          << "(" << x << ", " << y << ")";
    }
  }
}

TEST(DibImage, IndicesBeyondAShortPaletteShowBlack) {
  std::vector<std::uint8_t> bytes = DibBytes(Sample());
  PutDword(bytes, 32, 12);  // colors used: indices 12 and up have no entry
  // Entries 12 to 255, 976 bytes, are taken out so that the pixel rows directly follow the
  // shortened palette; with only the count changed, palette bytes would stand where the rows are
  // expected.
  bytes.erase(bytes.begin() + 40 + 12 * 4, bytes.begin() + 40 + 256 * 4);
  DibImage image;
  std::string error;
  ASSERT_TRUE(image.Decode(bytes, error)) << error;
  // Row 1 starts with indices 11 and 12, the last one with an entry and the first without. The
  // full palette had (12, 243, 6) at 12, so black can't come from there.
  EXPECT_EQ(image.At(0, 1).g, 255 - 11);  // index 11
  const Rgb beyond = image.At(1, 1);      // index 12
  EXPECT_EQ((std::vector<int>{beyond.r, beyond.g, beyond.b}), (std::vector<int>{0, 0, 0}));
}

TEST(DibImage, DecodesThePluginsBanner) {
  // Only the address matters: it lies inside the test program, so the lookup searches the
  // resources linked into this program.
  static const int inThisProgram = 0;
  const auto bytes = FindModuleResource(ModuleOfAddress(&inThisProgram), RT_BITMAP, 110);
  DibImage image;
  std::string error;
  ASSERT_TRUE(image.Decode(bytes, error)) << error;
  EXPECT_EQ(image.Width(), 307);
  EXPECT_EQ(image.Height(), 56);
}

// The longest side drawn, 32768, either way: decoded, as one past it is refused (below).
TEST(DibImage, DecodesBitmapsAsLongAsTheLimitEitherWay) {
  for (const auto& [w, h] : {std::pair{32768, 1}, std::pair{1, 32768}}) {
    IndexedImage sample(w, h);
    // The corner farthest from the origin is marked, so a position that wraps or is cut off along
    // the long side misses the blue value 3.
    sample.Set(w - 1, h - 1, 7);
    sample.palette[7] = {1, 2, 3};
    DibImage image;
    std::string error;
    ASSERT_TRUE(image.Decode(DibBytes(sample), error)) << w << " x " << h << ": " << error;
    EXPECT_EQ(image.Width(), w);
    EXPECT_EQ(image.Height(), h);
    EXPECT_EQ(image.At(w - 1, h - 1).b, 3);
  }
}

// One way to spoil the sample's bytes, and the error it must give. Depending on at, value is
// either a dword to write or the length to keep.
struct Damage {
  const char* name;
  std::size_t at;  // where the 32-bit value goes; past the end: cut to that many bytes
  std::uint32_t value;
  std::string error;  // the whole message
};

void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

class RefusedBitmap : public ::testing::TestWithParam<Damage> {};

TEST_P(RefusedBitmap, SaysWhy) {
  const Damage& d = GetParam();
  std::vector<std::uint8_t> bytes = DibBytes(Sample());
  // The sample takes 40 + 256 * 4 + 3 * 8 = 1088 bytes, so header offsets are patched here, while
  // CUT, 1048576, goes to the other branch.
  if (d.at + 4 <= bytes.size()) {
    PutDword(bytes, d.at, d.value);
  } else {
    bytes.resize(d.value);
  }
  DibImage image;
  std::string error;
  EXPECT_FALSE(image.Decode(bytes, error));
  EXPECT_EQ(error, d.error);
}

constexpr std::size_t CUT = 1 << 20;
// The dword is little-endian: its low half, at offset 12, is the plane count and its high half, at
// 14, the bits a pixel.
constexpr std::uint32_t BITS_24_ONE_PLANE = 24u << 16 | 1;  // planes and bits share a dword
// A std::string rather than a literal, so that the messages below can be joined to it with +.
const std::string ONLY = "; only uncompressed 8-bit bitmaps stored bottom-up are drawn";

// Offsets are those of the 40-byte header: 0 its size, 4 width, 8 height, 12 planes and bits, 16
// compression, 32 colors used. Cuts stop just short of a boundary: 39 bytes lack one of the
// header, 1060 lack one palette entry, and 1087 lack only the last row's final padding byte, so
// even padding must be present.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedBitmap,
    ::testing::Values(
        Damage{"twenty_four_bits", 12, BITS_24_ONE_PLANE,
               "the bitmap is of 24 bits a pixel, compression 0" + ONLY},
        Damage{"four_bits", 12, 4u << 16 | 1,
               "the bitmap is of 4 bits a pixel, compression 0" + ONLY},
        Damage{"run_length_encoded", 16, 1,
               "the bitmap is of 8 bits a pixel, compression 1" + ONLY},
        Damage{"two_planes", 12, 8u << 16 | 2,
               "the bitmap is of 8 bits a pixel, compression 0" + ONLY},
        Damage{"top_down", 8, static_cast<std::uint32_t>(-3),
               "the bitmap is of 8 bits a pixel, compression 0, rows top-down" + ONLY},
        Damage{"no_rows", 8, 0, "the bitmap's size 5 x 0 is out of range"},
        Damage{"no_columns", 4, 0, "the bitmap's size 0 x 3 is out of range"},
        Damage{"too_wide", 4, 32769, "the bitmap's size 32769 x 3 is out of range"},
        Damage{"too_tall", 8, 32769, "the bitmap's size 5 x 32769 is out of range"},
        Damage{"palette_too_long", 32, 257, "the bitmap's palette is cut short or too long"},
        Damage{"header_size_past_the_end", 0, 0x7FFFFFFF, "the bitmap has no complete header"},
        Damage{"header_size_too_small", 0, 12, "the bitmap has no complete header"},
        Damage{"empty", CUT, 0, "the bitmap has no complete header"},
        Damage{"header_cut_short", CUT, 39, "the bitmap has no complete header"},
        Damage{"palette_cut_short", CUT, 40 + 255 * 4,
               "the bitmap's palette is cut short or too long"},
        Damage{"rows_cut_short", CUT, 40 + 256 * 4 + 2 * 8 + 7,
               "the bitmap's pixel rows are cut short"}),
    CaseName());
}  // namespace
