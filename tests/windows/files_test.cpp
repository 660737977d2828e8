// Files the stand-in writes on Windows: a PNG, encoded through zlib, takes its target's place in
// one step; a target that cannot be replaced is refused and nothing is left behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "host/winapi.h"
#include "standin/images/png_writer.h"
#include "support/case_name.h"
#include "support/temp_folder.h"
#include "tests/windows/png_chunks.h"

using namespace standin;

namespace {
struct PngCase {
  const char* name;
  PngDepth depth;
  PngColor color;
  // Holds zero bytes, so it has to be read with its length, 5; taken as a C string it would end at
  // the first zero.
  const char* header;  // IHDR's bytes after the width and height: depth, color type, ...
};

void PrintTo(const PngCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowsPng : public ::testing::TestWithParam<PngCase> {};

TEST_P(WindowsPng, TakesTheTargetsPlaceWithEveryRowAsGiven) {
  const PngCase& c = GetParam();
  TempFolder folder;
  const std::string target = (folder / "picture.png").string();
  // The temporary stream closes at the end of this statement, so the test holds no handle on the
  // old file when WritePng replaces it.
  std::ofstream(target) << "the picture before";
  constexpr int W = 3, H = 2;
  // The enumerator's value serves as the number of channels, here and in the row sizes below.
  const int channels = static_cast<int>(c.color);
  // Multiplying by 257 repeats a byte in both halves: 47 * 257 = 0x2F2F. The largest sample, 117 *
  // 257 = 30069, still fits 16 bits.
  const int scale = c.depth == PngDepth::BITS_16 ? 257 : 1;  // 16-bit samples use both bytes
  // A sample depends only on y and i, so calling this again below gives the same values that the
  // writer was handed.
  const auto rows = [&](int y, std::uint16_t* samples) {
    for (int i = 0; i < W * channels; ++i) {
      samples[i] = static_cast<std::uint16_t>((40 * y + 7 * i) * scale);
    }
  };
  const PngWriteResult written = WritePng(target, {W, H, c.depth, c.color}, rows);
  ASSERT_TRUE(written.ok) << written.error;
  // The target must be the folder's only file: a leftover temporary would show up here.
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"picture.png"});

  const std::string png = folder.Read("picture.png");
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const std::vector<Chunk> chunks = ChunksOf(png);
  // The least a PNG can have: IHDR, one IDAT and IEND.
  ASSERT_GE(chunks.size(), 3u);
  EXPECT_EQ(chunks.front().type, "IHDR");
  EXPECT_EQ(BigEndian32(chunks.front().data, 0), static_cast<std::uint32_t>(W));
  EXPECT_EQ(BigEndian32(chunks.front().data, 4), static_cast<std::uint32_t>(H));
  EXPECT_EQ(chunks.front().data.substr(8), std::string(c.header, 5));
  EXPECT_EQ(chunks.back().type, "IEND");
  const std::size_t sampleBytes = c.depth == PngDepth::BITS_16 ? 2 : 1;
  std::string want;
  for (int y = 0; y < H; ++y) {
    std::vector<std::uint16_t> samples(W * channels);
    rows(y, samples.data());
    for (std::uint16_t s : samples) {
      // PNG stores 16-bit samples with the high byte first.
      if (c.depth == PngDepth::BITS_16) want += static_cast<char>(s >> 8);
      want += static_cast<char>(s & 0xFF);
    }
  }
  // The sizes passed are bytes a row and bytes a pixel: 12 and 4 for Rgba8, 9 and 3 for Rgb8, 6
  // and 2 for Gray16.
  EXPECT_EQ(RowsOf(png, want.size() / H, H, sampleBytes * channels), want);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, WindowsPng,
    ::testing::Values(PngCase{"Rgba8", PngDepth::BITS_8, PngColor::RGBA, "\x08\x06\0\0\0"},
                      PngCase{"Rgb8", PngDepth::BITS_8, PngColor::RGB, "\x08\x02\0\0\0"},
                      PngCase{"Gray16", PngDepth::BITS_16, PngColor::GRAY, "\x10\0\0\0\0"}),
    CaseName());

struct Refusal {
  const char* name;
  // A leading '@' marks a name to be passed on without the folder: "@NUL" becomes "NUL".
  const char* target;  // in the test's folder, but for a device
  const char* reason;
};

void PrintTo(const Refusal& refusal, std::ostream* os) {
  *os << refusal.name;
}

class WindowsRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(WindowsRefusal, LeavesEverythingAsItWas) {
  TempFolder folder;
  std::ofstream(folder / "kept.png") << "kept";
  // The read-only attribute is what makes kept.png a target that cannot be replaced; in the other
  // cases the file is a bystander that must survive.
  SetFileAttributesA((folder / "kept.png").string().c_str(), FILE_ATTRIBUTE_READONLY);
  std::filesystem::create_directory(folder / "a folder");
  const std::string target =
      GetParam().target[0] == '@' ? GetParam().target + 1 : (folder / GetParam().target).string();
  const PngWriteResult written = WritePng(target, {1, 1, PngDepth::BITS_8, PngColor::RGB},
                                          [](int, std::uint16_t* s) { s[0] = 0; });
  EXPECT_FALSE(written.ok);
  EXPECT_NE(written.error.find(GetParam().reason), std::string::npos) << written.error;
  EXPECT_EQ(written.error.find('\n'), std::string::npos) << written.error;
  // The full listing catches a leftover temporary as well as a "missing" folder created on the
  // way.
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"a folder", "kept.png"}));
  EXPECT_EQ(folder.Read("kept.png"), "kept");
  // DeleteFile refuses a read-only file, so the attribute is dropped before the folder is cleared
  // away. The checks above are EXPECTs, which let the test run on to this line even when one
  // fails.
  SetFileAttributesA((folder / "kept.png").string().c_str(), FILE_ATTRIBUTE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(Targets, WindowsRefusal,
                         ::testing::Values(Refusal{"AFolder", "a folder", "it is a folder"},
                                           Refusal{"AFileInAMissingFolder", "missing\\picture.png",
                                                   "there is no folder"},
                                           Refusal{"AReadOnlyFile", "kept.png", "denied"},
                                           Refusal{"ADevice", "@NUL", "it is a device"},
                                           Refusal{"ANameEndingInASeparator", "picture\\",
                                                   "it names no file"}),
                         CaseName());
}  // namespace
