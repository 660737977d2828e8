// Bitmaps written as 16-bit PNG files and read back through libpng; failed writes leave
// nothing behind; large pictures, compressed in pieces, read back whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "standin/images/bitmap16.h"
#include "standin/images/png_writer.h"
#include "support/case_name.h"
#include "support/png_picture.h"
#include "support/temp_folder.h"

using namespace standin;

namespace fs = std::filesystem;

namespace {
// The samples of a 16-bit RGBA picture as the host's pixels.
std::vector<BMM_Color_64> Pixels(const PngPicture& picture) {
  // Each pixel takes four samples, so this holds for RGBA pictures; the large RGB picture below is
  // compared sample by sample instead.
  std::vector<BMM_Color_64> p(picture.samples.size() / 4);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const std::uint16_t* s = &picture.samples[4 * i];
    p[i] = {s[0], s[1], s[2], s[3]};
  }
  return p;
}

// Gives each test a temporary folder of its own, since gtest builds a fresh fixture object per
// test. The failure cases below inherit it.
class PngFile : public ::testing::Test {
 protected:
  // Success is judged by an empty error text. The picture is assigned either way, so a caller can
  // still print its error after a failed read.
  static bool Read(const fs::path& path, PngPicture& picture) {
    picture = ReadPng(path.string());
    return picture.error.empty();
  }

  TempFolder folder;
};

// Channels whose two bytes differ show the byte order; alpha varies to show it is kept as is.
std::unique_ptr<Bitmap16> Sample() {
  // In the wrong byte order 0x0102 would come back as 0x0201, while 0xFFFF could not tell. The
  // pixel {1, 2, 3, 0} has color under zero alpha, so multiplying by alpha or clearing transparent
  // pixels would show.
  auto b = std::make_unique<Bitmap16>(3, 2);
  const BMM_Color_64 rows[2][3] = {
      {{0x0000, 0xFFFF, 0x0102, 0xFFFF}, {0x8001, 0x7FFF, 0x00FF, 0x1234}, {1, 2, 3, 0}},
      {{0xFF00, 0x0080, 0xABCD, 0x8000}, {0x3332, 0xFFFE, 0xC001, 0xFFFF}, {0, 0, 0, 0}}};
  for (int y = 0; y < 2; ++y) b->PutPixels(0, y, 3, rows[y]);
  return b;
}

TEST_F(PngFile, RoundTripsEveryChannelAtSixteenBits) {
  const auto b = Sample();
  const fs::path path = folder / "picture.png";
  const PngWriteResult result = b->WritePng(path.string());
  ASSERT_TRUE(result.ok) << result.error;
  // The listing must hold the picture alone, so a leftover working file fails the test too.
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"picture.png"});

  PngPicture picture;
  ASSERT_TRUE(Read(path, picture));
  EXPECT_EQ(picture.width, 3);
  EXPECT_EQ(picture.height, 2);
  EXPECT_EQ(picture.bitDepth, 16);
  EXPECT_EQ(picture.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
  EXPECT_EQ(Pixels(picture), b->Pixels());
}

TEST_F(PngFile, ReplacesAnExistingFileWhole) {
  const fs::path path = folder / "picture.png";
  // The old content is 100000 bytes that are no PNG, far longer than the 48 bytes of samples in
  // the 3 by 2 picture, so the write has to replace a longer file.
  std::ofstream(path) << std::string(100000, 'x');
  ASSERT_TRUE(Sample()->WritePng(path.string()).ok);
  PngPicture picture;
  ASSERT_TRUE(Read(path, picture));
  EXPECT_EQ(Pixels(picture), Sample()->Pixels());
  EXPECT_EQ(folder.Files().size(), 1u);
}

// Past one stream's worth of rows, in 8 and 16 bits: smooth rows, which the filters predict,
// and noisy ones, which they cannot. Every sample reads back, and the bytes are the same on one
// thread as on several.
TEST_F(PngFile, ALargePictureCompressedInPiecesReadsBackWhole) {
  for (const PngDepth depth : {PngDepth::BITS_8, PngDepth::BITS_16}) {
    const int bits = static_cast<int>(depth);
    // A row takes 1031 * 3 = 3093 bytes at 8 bits and 6186 at 16. The division drops less than one
    // row, so seven more rows are sure to pass the limit.
    const PngLayout layout{1031, static_cast<int>(PNG_ONE_STREAM_BYTES / (1031 * 3 * bits / 8)) + 7,
                           depth, PngColor::RGB};
    // Guards the premise: a picture within the limit would pass without testing the pieces.
    // Casting the width first makes the whole product std::size_t.
    ASSERT_GT(static_cast<std::size_t>(layout.width) * layout.height * 3 * bits / 8,
              PNG_ONE_STREAM_BYTES);
    // A row's samples depend on y alone and the captured layout is only read, so rows may be asked
    // for in any order, more than once, or from several threads.
    const auto rows = [&](int y, std::uint16_t* samples) {
      std::uint32_t noise = 2654435761u * static_cast<std::uint32_t>(y + 1);
      for (int i = 0; i < layout.width * 3; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const std::uint32_t smooth = static_cast<std::uint32_t>(i * 7 + y * 3);
        // Rows 0, 3, 6 and so on are noise, taken above the low 8 bits, which repeat soonest in
        // such a generator. The mask wraps to the depth: at 8 bits in row 1, sample 36 is 252 + 3
        // = 255 and sample 37 is 262 & 255 = 6.
        samples[i] = static_cast<std::uint16_t>((y % 3 == 0 ? noise >> 8 : smooth) &
                                                ((1u << bits) - 1));
      }
    };
    const std::size_t perRow = static_cast<std::size_t>(layout.width) * 3;
    std::vector<std::uint16_t> want(perRow * layout.height);
    for (int y = 0; y < layout.height; ++y) rows(y, want.data() + perRow * y);
    std::string first;
    for (int threads : {1, 3}) {
      SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(threads) + " threads");
      PngLayout threaded = layout;
      threaded.threads = threads;
      const fs::path path = folder / ("large" + std::to_string(threads) + ".png");
      const PngWriteResult result = WritePng(path.string(), threaded, rows);
      ASSERT_TRUE(result.ok) << result.error;
      PngPicture picture;
      ASSERT_TRUE(Read(path, picture)) << picture.error;
      EXPECT_EQ(picture.width, layout.width);
      EXPECT_EQ(picture.height, layout.height);
      EXPECT_EQ(picture.bitDepth, bits);
      // Compared inside EXPECT_TRUE so that a failure prints the short message instead of sample
      // values.
      EXPECT_TRUE(picture.samples == want) << "a sample differs";
      std::ifstream in(path, std::ios::binary);
      const std::string bytes(std::istreambuf_iterator<char>(in), {});
      // The one-thread run comes first and sets the reference, so its own comparison holds
      // trivially; the three-thread run is the real check. The string is declared inside the depth
      // loop, so each depth starts anew.
      if (first.empty()) first = bytes;
      EXPECT_TRUE(bytes == first) << "the bytes depend on the threads";
    }
  }
}

struct FailureCase {
  const char* name;
  const char* target;  // inside the test's folder
  int width, height;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of FailureCase;
// without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

// Takes WithParamInterface rather than TestWithParam, because PngFile already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class PngFailure : public PngFile, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PngFailure, ReportsAndLeavesNoFile) {
  const FailureCase& c = GetParam();
  // Made for every case, though one case targets it, so that the expected listing below is the
  // same for all.
  fs::create_directory(folder / "existing-folder");
  const Bitmap16 b(c.width, c.height);
  const PngWriteResult result = b.WritePng((folder / c.target).string());
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find(c.target), std::string::npos) << result.error;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"existing-folder"});
  // The listing shows the folder survived; this shows nothing was written inside it, which matters
  // when the folder itself is the target.
  EXPECT_TRUE(fs::is_empty(folder / "existing-folder"));
}

INSTANTIATE_TEST_SUITE_P(Writes, PngFailure,
                         ::testing::Values(FailureCase{"MissingFolder",
                                                       "no-such-folder/picture.png", 2, 2},
                                           FailureCase{"TargetIsAFolder", "existing-folder", 2, 2},
                                           FailureCase{"EmptyBitmap", "picture.png", 0, 0},
                                           FailureCase{"NoRows", "picture.png", 5, 0}),
                         CaseName());
}  // namespace
