// Bitmaps written as 16-bit PNG files and read back through libpng; failed writes leave
// nothing behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "standin/bitmap16.h"
#include "support/case_name.h"
#include "support/png_picture.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {
// The samples of a 16-bit RGBA picture as the host's pixels.
std::vector<BMM_Color_64> Pixels(const PngPicture& picture) {
  // Four samples make one pixel, in the order red, green, blue, alpha.
  std::vector<BMM_Color_64> p(picture.samples.size() / 4);
  for (std::size_t i = 0; i < p.size(); ++i) {
    const std::uint16_t* s = &picture.samples[4 * i];
    p[i] = {s[0], s[1], s[2], s[3]};
  }
  return p;
}

class PngFile : public ::testing::Test {
 protected:
  // The picture is overwritten either way. On failure its error field is set and the result is
  // false, so callers assert it before they look at the samples.
  static bool Read(const fs::path& path, PngPicture& picture) {
    picture = ReadPng(path.string());
    return picture.error.empty();
  }

  // Each test gets its own fixture and so its own folder, which lets a test compare the complete
  // file list.
  TempFolder folder;
};

// Channels whose two bytes differ show the byte order; alpha varies to show it is kept as is.
std::unique_ptr<Bitmap16> Sample() {
  auto b = std::make_unique<Bitmap16>(3, 2);
  // With its bytes swapped 0x0102 would come back as 0x0201, while 0xFFFF would hide the mistake.
  // The pixel {1, 2, 3, 0} shows that color under zero alpha is neither cleared nor multiplied
  // away.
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
  // A temporary file left over from the write would show up in this list.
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
  // Much longer than a picture with 48 bytes of samples. The unnamed stream closes at the end of
  // the statement, so the old contents are on disk before WritePng starts.
  std::ofstream(path) << std::string(100000, 'x');
  ASSERT_TRUE(Sample()->WritePng(path.string()).ok);
  PngPicture picture;
  ASSERT_TRUE(Read(path, picture));
  EXPECT_EQ(Pixels(picture), Sample()->Pixels());
  EXPECT_EQ(folder.Files().size(), 1u);
}

// The target serves twice, as the path to write and as the text that the error message has to
// contain.
struct FailureCase {
  const char* name;
  const char* target;  // inside the test's folder
  int width, height;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class PngFailure : public PngFile, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PngFailure, ReportsAndLeavesNoFile) {
  const FailureCase& c = GetParam();
  // Made for every case, not just the one that targets it, so the expected listing is the same for
  // all.
  fs::create_directory(folder / "existing-folder");
  const Bitmap16 b(c.width, c.height);
  const PngWriteResult result = b.WritePng((folder / c.target).string());
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find(c.target), std::string::npos) << result.error;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"existing-folder"});
  // Nothing may be left inside the folder either, for instance a partly written file.
  EXPECT_TRUE(fs::is_empty(folder / "existing-folder"));
}

// The 5 by 0 bitmap has a width but no rows, so testing the width alone would not catch it.
INSTANTIATE_TEST_SUITE_P(Writes, PngFailure,
                         ::testing::Values(FailureCase{"MissingFolder",
                                                       "no-such-folder/picture.png", 2, 2},
                                           FailureCase{"TargetIsAFolder", "existing-folder", 2, 2},
                                           FailureCase{"EmptyBitmap", "picture.png", 0, 0},
                                           FailureCase{"NoRows", "picture.png", 5, 0}),
                         CaseName());
}  // namespace
