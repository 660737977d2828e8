// Bitmaps written as 16-bit PNG files and read back through libpng; failed writes leave
// nothing behind.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "standin/bitmap16.h"

namespace fs = std::filesystem;

namespace {
struct PngPicture {
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  std::vector<png_byte> bytes;  // rows as stored: big-endian 16-bit samples
  std::vector<BMM_Color_64> Pixels() const {
    std::vector<BMM_Color_64> p(bytes.size() / 8);
    auto at = [&](std::size_t i) {
      return static_cast<std::uint16_t>(bytes[i] << 8 | bytes[i + 1]);
    };
    for (std::size_t i = 0; i < p.size(); ++i)
      p[i] = {at(8 * i), at(8 * i + 2), at(8 * i + 4), at(8 * i + 6)};
    return p;
  }
};

// libpng leaves by longjmp on error: nothing between here and there needs destroying.
bool Decode(std::FILE* file, PngPicture& out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  out.width = png_get_image_width(png, info);
  out.height = png_get_image_height(png, info);
  out.bitDepth = png_get_bit_depth(png, info);
  out.colorType = png_get_color_type(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  out.bytes.resize(rowBytes * out.height);
  for (png_uint_32 y = 0; y < out.height; ++y) png_read_row(png, &out.bytes[y * rowBytes], nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

class PngFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "bitmap_png_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { fs::remove_all(folder); }

  std::vector<fs::path> Entries() const {
    std::vector<fs::path> e;
    for (const auto& entry : fs::directory_iterator(folder)) e.push_back(entry.path().filename());
    return e;
  }
  static bool Read(const fs::path& path, PngPicture& picture) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const bool ok = Decode(f, picture);
    std::fclose(f);
    return ok;
  }

  fs::path folder;
};

// Channels whose two bytes differ show the byte order; alpha varies to show it is kept as is.
std::unique_ptr<Bitmap16> Sample() {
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
  EXPECT_EQ(Entries(), std::vector<fs::path>{"picture.png"});

  PngPicture picture;
  ASSERT_TRUE(Read(path, picture));
  EXPECT_EQ(picture.width, 3u);
  EXPECT_EQ(picture.height, 2u);
  EXPECT_EQ(picture.bitDepth, 16);
  EXPECT_EQ(picture.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
  EXPECT_EQ(picture.Pixels(), b->Pixels());
}

TEST_F(PngFile, ReplacesAnExistingFileWhole) {
  const fs::path path = folder / "picture.png";
  std::ofstream(path) << std::string(100000, 'x');
  ASSERT_TRUE(Sample()->WritePng(path.string()).ok);
  PngPicture picture;
  ASSERT_TRUE(Read(path, picture));
  EXPECT_EQ(picture.Pixels(), Sample()->Pixels());
  EXPECT_EQ(Entries().size(), 1u);
}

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
  fs::create_directory(folder / "existing-folder");
  const Bitmap16 b(c.width, c.height);
  const PngWriteResult result = b.WritePng((folder / c.target).string());
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find(c.target), std::string::npos) << result.error;
  EXPECT_EQ(Entries(), std::vector<fs::path>{"existing-folder"});
  EXPECT_TRUE(fs::is_empty(folder / "existing-folder"));
}

INSTANTIATE_TEST_SUITE_P(Writes, PngFailure,
                         ::testing::Values(FailureCase{"MissingFolder",
                                                       "no-such-folder/picture.png", 2, 2},
                                           FailureCase{"TargetIsAFolder", "existing-folder", 2, 2},
                                           FailureCase{"EmptyBitmap", "picture.png", 0, 0},
                                           FailureCase{"NoRows", "picture.png", 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
