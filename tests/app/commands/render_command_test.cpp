// lumatide-host render end to end: the pictures it writes, read back, against the formula.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/exr_picture.h"
#include "support/case_name.h"
#include "support/child_process.h"
#include "support/png_picture.h"
#include "support/temp_folder.h"
#include "tests/app/wave_formula.h"

namespace {
// Every pixel of an EXR render against the formula, bit for bit.
void ExpectExactRender(const ExrPicture& picture, const WaveParams& p, int width, int height) {
  // An ASSERT here returns from this helper, not from the test that called it. It keeps the loops
  // below from reading pixels of a picture that failed to load or has another size.
  ASSERT_EQ(picture.error, "");
  ASSERT_EQ(picture.width, width);
  ASSERT_EQ(picture.height, height);
  // OpenEXR keeps its channels sorted by name, hence A, B, G, R and not the order in which a color
  // is written.
  EXPECT_EQ(picture.channels, (std::vector<std::string>{"A", "B", "G", "R"}));
  int wrong = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const ColorA want = RenderedColor(p, PixelU(x, width), PixelV(y, height));
      const ColorA& got = picture.At(x, y);
      // Comparing bytes is stricter than == on floats: 0.0 and -0.0 differ, and a NaN matches one
      // with the same bits. The first three differences are described, the others counted.
      if (std::memcmp(&want, &got, sizeof want) != 0 && ++wrong <= 3) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << "): got (" << got.r << ", " << got.g
                      << ", " << got.b << ", " << got.a << "), want (" << want.r << ", "
                      << want.g << ", " << want.b << ", " << want.a << ")";
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels that differ from the formula";
}

TEST(Render, WithNoOptionsWritesTheDefaultsToLumatidePngAndSaysSo) {
  TempFolder folder;
  const ProcessRun run = RunHost({"render"}, folder.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "lumatide.png\n");
  EXPECT_EQ(run.err, "");
  // The list must hold this one name, so a temporary file left behind by the writer would fail
  // here too.
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"lumatide.png"});

  const PngPicture png = ReadPng(folder / "lumatide.png");
  ASSERT_EQ(png.error, "");
  ASSERT_EQ(png.width, 512);
  ASSERT_EQ(png.height, 512);
  ASSERT_EQ(png.bitDepth, 8);
  ASSERT_EQ(png.channels, 4);
  const WaveParams defaults;
  int wrong = 0, clamped = 0;
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      const ColorA c = RenderedColor(defaults, PixelU(x, 512), PixelV(y, 512));
      const float channels[4] = {c.r, c.g, c.b, c.a};
      for (int i = 0; i < 4; ++i) {
        // Counted before the conversion to 8 bits. If no channel left [0, 1], the comparison below
        // would pass without ever exercising the clamping, so the test asks for at least one at
        // the end.
        clamped += channels[i] < 0.0f || channels[i] > 1.0f;
        if (png.At(x, y, i) != Channel8(channels[i]) && ++wrong <= 3) {
          // int{} has the wanted value printed as a number even if its type is the size of a
          // character, which a stream would print as a letter.
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << i << ": got "
                        << png.At(x, y, i) << ", want " << int{Channel8(channels[i])};
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(clamped, 0) << "the defaults should push some channels past [0, 1]";
}

// One row for ExactRender. The expected picture is the formula's with default parameters, so args
// may change the size, the file or the plug-in, but no setting of the texture.
struct ExactCase {
  const char* name;
  std::vector<std::string> args;  // after "render"
  const char* file;               // what it writes
  const char* out;                // what it prints
  int width, height;
  bool pluginBeside = false;  // lumatide.DLT copied into the folder before the run
};

void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }

class ExactRender : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactRender, HoldsExactlyWhatEvaluateColorGaveAtEveryPixel) {
  const ExactCase& c = GetParam();
  TempFolder folder;
  // The copy has to be there before the run starts, since the row names the plug-in relative to
  // this folder, which is the run's working folder.
  if (c.pluginBeside) std::filesystem::copy_file(LUMATIDE_PLUGIN_PATH, folder / "lumatide.DLT");
  std::vector<std::string> args{"render"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const ProcessRun run = RunHost(args, folder.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  // The whole of stdout is compared: the file's name and a line break, or nothing at all for the
  // row with --quiet.
  EXPECT_EQ(run.out, c.out);
  ExpectExactRender(ReadExr(folder / c.file), WaveParams(), c.width, c.height);
}

// A 7 x 3 picture fails the size check if the two are swapped, which a square one could not show.
// Its name ends in .EXR and is read back as OpenEXR, so the ending counts in capitals too.
INSTANTIATE_TEST_SUITE_P(
    Table, ExactRender,
    ::testing::Values(
        ExactCase{"defaults", {"--out", "wave.exr"}, "wave.exr", "wave.exr\n", 512, 512},
        // Width and height not confused, and --quiet prints nothing.
        ExactCase{"width_and_height_quietly",
                  {"--width=7", "--height=3", "--out=odd.EXR", "--quiet"}, "odd.EXR", "", 7, 3},
        // A plug-in named without a folder is the one in the current folder.
        ExactCase{"plugin_named_without_a_folder",
                  {"--plugin", "lumatide.DLT", "--size", "5", "--out", "p.exr"}, "p.exr",
                  "p.exr\n", 5, 5, true}),
    CaseName());

// The bytes of the default render in each format, pinned by their SHA-256 (what sha256sum
// prints for the file), so that a change of a writer's bytes is a decision, made by changing
// the line here. Their values are checked apart: the PNG's by
// WithNoOptionsWritesTheDefaultsToLumatidePngAndSaysSo, the OpenEXR file's by the row
// "defaults" of ExactRender.
struct StoredBytes {
  const char* name;
  std::vector<std::string> args;
  const char* file;
  const char* sha256;
};

void PrintTo(const StoredBytes& c, std::ostream* os) { *os << c.name; }

// Gives the digest as lower-case hex, the high half of each byte first, so that 0xcd becomes "cd".
// SHA-256 has 32 bytes, hence 64 characters. If the digest fails the result is empty, which equals
// none of the stored sums.
std::string Sha256(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (!EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr)) return "";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += "0123456789abcdef"[digest[i] >> 4];
    hex += "0123456789abcdef"[digest[i] & 0xF];
  }
  return hex;
}

class DefaultBytes : public ::testing::TestWithParam<StoredBytes> {};

// The sum covers the whole file, header and compressed data included. Another compression library
// or level can therefore fail this test while the tests that compare pixels still pass.
TEST_P(DefaultBytes, AreTheStoredOnes) {
  TempFolder folder;
  const ProcessRun run = RunHost(GetParam().args, folder.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Sha256(folder.Read(GetParam().file)), GetParam().sha256);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DefaultBytes,
    ::testing::Values(
        // lumatide-host render: libpng's filters and zlib at level 6 on the 512 x 512 default
        // picture, docs/default-render.png.
        StoredBytes{"png", {"render"}, "lumatide.png",
                    "cd6747004e3aa5aa86859c39c14cb78fb2e2e5673bbabbb0d75d0b4040fcdc7a"},
        // lumatide-host render --out lumatide.exr: OpenEXR's core library's header, its ZIP
        // blocks deflated by libdeflate at level 1 and their order, of 32-bit floats.
        StoredBytes{"exr", {"render", "--out", "lumatide.exr"}, "lumatide.exr",
                    "625121027b51a3001e5948b80dfcf3a4e0fbfedf196744736cccf1346b71dba0"},
        // At level 4, the default before 1: the very bytes it made.
        StoredBytes{"exr_at_level_4", {"render", "--out", "lumatide.exr", "--zip-level", "4"},
                    "lumatide.exr",
                    "cd7de93c6a10fda5238bd48a483030d645ac2ee84533a09a8b7f285df1c5822d"}),
    CaseName());

// 97 rows do not divide evenly among 7 threads: 13 each leaves 6 over. Both the decoded pixels and
// the files themselves are compared.
TEST(Render, ManyThreadsGiveTheSameImageAsOne) {
  TempFolder folder;
  for (const char* threads : {"1", "7"}) {
    const ProcessRun run = RunHost({"render", "--width", "301", "--height", "97", "--threads",
                                 threads, "--out", std::string("t") + threads + ".exr"},
                                folder.Path());
    ASSERT_EQ(run.status, 0) << run.err;
  }
  const ExrPicture one = ReadExr(folder / "t1.exr"), seven = ReadExr(folder / "t7.exr");
  ASSERT_EQ(one.error, "");
  ASSERT_EQ(seven.error, "");
  // Equal lengths are required first, because memcmp below reads as many bytes from both as the
  // first picture has.
  ASSERT_EQ(one.pixels.size(), seven.pixels.size());
  EXPECT_EQ(std::memcmp(one.pixels.data(), seven.pixels.data(),
                        one.pixels.size() * sizeof(ColorA)),
            0);
  // Compared inside EXPECT_TRUE so that a failure prints the message and not two binary files, as
  // EXPECT_EQ would.
  EXPECT_TRUE(folder.Read("t1.exr") == folder.Read("t7.exr"))
      << "blocks compressed on many threads are written in the one order";
}

// The default render at 301 x 97, with options added, into name in folder.
void RenderAtLevel(const TempFolder& folder, std::vector<std::string> options,
                   const std::string& name) {
  std::vector<std::string> args{"render", "--width", "301", "--height", "97", "-q", "-o", name};
  // The added options come after the fixed ones. With an empty list the writer's default level is
  // used, and that file is what the tests below compare their levels with.
  args.insert(args.end(), options.begin(), options.end());
  const ProcessRun run = RunHost(args, folder.Path());
  // A failure is recorded but returns to the caller, which goes on. The missing file then shows up
  // when the caller reads it.
  ASSERT_EQ(run.status, 0) << run.err;
}

// The samples may not depend on the level, as PNG compression is lossless, while the file's bytes
// may. The default file is read once and serves as the reference for the four levels.
TEST(Render, EveryPngLevelHoldsTheSameSamplesAndTheDefaultKeepsItsBytes) {
  TempFolder folder;
  RenderAtLevel(folder, {}, "default.png");
  const PngPicture want = ReadPng(folder / "default.png");
  ASSERT_EQ(want.error, "");
  for (const char* level : {"0", "1", "6", "9"}) {
    // Adds the level to the messages of failures inside this round, including those raised in
    // RenderAtLevel.
    SCOPED_TRACE(level);
    const std::string name = std::string("level") + level + ".png";
    RenderAtLevel(folder, {"--png-level", level}, name);
    const PngPicture got = ReadPng(folder / name);
    ASSERT_EQ(got.error, "");
    EXPECT_TRUE(got.samples == want.samples);
  }
  // This ties the default to level 6: changing the default breaks this line even though all
  // samples stay equal.
  EXPECT_TRUE(folder.Read("level6.png") == folder.Read("default.png"));
  // Level 0 stores the data without compressing it, so its file has to be larger than level 9's.
  // Equal sizes would suggest that the option never reached the compressor.
  EXPECT_GT(folder.Read("level0.png").size(), folder.Read("level9.png").size());
}

// Here the levels are checked against the formula and not against the default file, so a mistake
// shared by all levels would be caught as well.
TEST(Render, EveryZipLevelHoldsTheExactValuesAndTheDefaultKeepsItsBytes) {
  TempFolder folder;
  RenderAtLevel(folder, {}, "default.exr");
  for (const char* level : {"1", "4", "9"}) {
    SCOPED_TRACE(level);
    const std::string name = std::string("level") + level + ".exr";
    RenderAtLevel(folder, {"--zip-level", level}, name);
    ExpectExactRender(ReadExr(folder / name), WaveParams(), 301, 97);
  }
  // The default is level 1 for OpenEXR, unlike the PNG's 6. The next line shows that the level has
  // an effect, since 9 must give a smaller file than 1.
  EXPECT_TRUE(folder.Read("level1.exr") == folder.Read("default.exr"));
  EXPECT_GT(folder.Read("level1.exr").size(), folder.Read("level9.exr").size());
}

// Past 4 MiB of rows a PNG is compressed in pieces on many threads: still the bytes of one
// thread, and libpng and Pillow read the same samples, the formula's.
TEST(Render, APngInPiecesReadsTheSameThroughLibpngAndPillow) {
  TempFolder folder;
  // The size is chosen to pass the limit: a row is 1100 * 4 bytes and one filter byte, 4401, and
  // 1000 rows make 4401000 bytes, above 4 MiB, which is 4194304. A smaller picture, such as the
  // 301 x 97 one used above, would not reach the code that works in pieces.
  constexpr int W = 1100, H = 1000;
  for (const char* threads : {"1", "6"}) {
    const ProcessRun run = RunHost({"render", "--width", std::to_string(W), "--height",
                                    std::to_string(H), "--threads", threads, "-q", "-o",
                                    std::string("t") + threads + ".png"},
                                   folder.Path());
    ASSERT_EQ(run.status, 0) << run.err;
  }
  EXPECT_TRUE(folder.Read("t1.png") == folder.Read("t6.png")) << "the bytes depend on threads";
  // Reading one of the two is enough, as the line above has compared their bytes.
  const PngPicture png = ReadPng(folder / "t6.png");
  ASSERT_EQ(png.error, "");
  ASSERT_EQ(png.width, W);
  ASSERT_EQ(png.height, H);
  const WaveParams defaults;
  int wrong = 0;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const ColorA c = RenderedColor(defaults, PixelU(x, W), PixelV(y, H));
      const float channels[4] = {c.r, c.g, c.b, c.a};
      for (int i = 0; i < 4; ++i) {
        if (png.At(x, y, i) != Channel8(channels[i]) && ++wrong <= 3) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << i;
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);

  // Pillow comes with the setup's packages; a Python without it cannot take part.
  if (RunProgram({PYTHON3_PATH, "-c", "import PIL"}, folder.Path()).status != 0) {
    // The skip leaves out the Pillow half alone. The checks above have run by now, and a failure
    // among them still fails the test.
    GTEST_SKIP() << PYTHON3_PATH << " has no Pillow (Debian's python3-pil)";
  }
  // With -c, sys.argv[0] is "-c", so the picture is argument 1 and the output file argument 2.
  // load() forces the whole picture to be decoded, and tobytes() gives its rows without padding:
  // 1100 * 1000 * 4 = 4400000 bytes.
  const char* const dump =
      "import sys\n"
      "from PIL import Image\n"
      "with Image.open(sys.argv[1]) as im:\n"
      "    im.load()\n"
      "    print(im.mode, im.size[0], im.size[1])\n"
      "    open(sys.argv[2], 'wb').write(im.tobytes())\n";
  const ProcessRun pillow = RunProgram({PYTHON3_PATH, "-c", dump, "t6.png", "pillow.raw"},
                                       folder.Path());
  ASSERT_EQ(pillow.status, 0) << pillow.err;
  // The mode is checked with the size because the raw bytes can match the libpng samples only if
  // both are red, green, blue and alpha, interleaved.
  EXPECT_EQ(pillow.out, "RGBA 1100 1000\n");
  // Each sample becomes one char, which gives the same layout as Pillow's raw file.
  const std::string libpng(png.samples.begin(), png.samples.end());  // 8-bit samples
  EXPECT_TRUE(folder.Read("pillow.raw") == libpng) << "Pillow reads other samples";
}

TEST(Render, APluginNamedWithoutAFolderIsTheOneInTheCurrentFolder) {
  TempFolder folder;
  std::filesystem::copy_file(LUMATIDE_PLUGIN_PATH, folder / "lumatide.DLT");
  // The name has no folder part, and the run's working folder is where the copy lies. The picture
  // is compared with the formula, so it must have been evaluated by a working plug-in and not just
  // found.
  const ProcessRun run =
      RunHost({"render", "--plugin", "lumatide.DLT", "--size", "5", "--out", "p.exr"},
              folder.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  ExpectExactRender(ReadExr(folder / "p.exr"), WaveParams(), 5, 5);
}

// A frame is its time in ticks at the frame rate, whether render or animate is given it.
TEST(Render, AFrameIsRenderedAtItsTicks) {
  TempFolder folder;
  // Added to each run below. The phase climbs from 0 to 6 over one second, 4800 ticks, so pictures
  // at different times differ: it is 2 at tick 1600, 2.5 at 2000 and 1.5 at 1200.
  const std::vector<std::string> wave = {"--size", "16", "--key", "ux-phase@0=0", "--key",
                                         "ux-phase@1s=6", "-q"};
  // At the default 30 frames a second a frame is 4800 / 30 = 160 ticks and frame 10 is tick 1600.
  // At 24 it is 200 ticks and frame 10 is tick 2000. For animate, %d in the name becomes the
  // frame's number, as in anim_10.png.
  const std::vector<std::vector<std::string>> runs = {
      {"render", "--frame", "10", "-o", "frame.png"},
      {"render", "--time", "1600", "-o", "ticks.png"},
      {"animate", "--frames", "10..10", "-o", "anim_%d.png"},
      {"render", "--frame", "10", "--fps", "24", "-o", "frame24.png"},
      {"render", "--time", "2000", "-o", "ticks24.png"},
      {"animate", "--frames", "10..10", "--fps", "24", "-o", "anim24_%d.png"},
      {"render", "--time", "1200", "-o", "other.png"}};
  // Taken by copy, since the shared options are appended to it.
  for (std::vector<std::string> args : runs) {
    args.insert(args.end(), wave.begin(), wave.end());
    const ProcessRun run = RunHost(args, folder.Path());
    ASSERT_EQ(run.status, 0) << run.err;
  }
  EXPECT_EQ(folder.Read("frame.png"), folder.Read("ticks.png"));
  EXPECT_EQ(folder.Read("anim_10.png"), folder.Read("ticks.png"));
  EXPECT_EQ(folder.Read("frame24.png"), folder.Read("ticks24.png"));
  EXPECT_EQ(folder.Read("anim24_10.png"), folder.Read("ticks24.png"));
  // These two guard the equalities above: if the time or the keys were ignored, all the pictures
  // would be the same and the comparisons would pass without meaning anything.
  EXPECT_NE(folder.Read("ticks.png"), folder.Read("ticks24.png"));
  EXPECT_NE(folder.Read("ticks.png"), folder.Read("other.png"));
}

// expected holds the complete set of parameters and not just the changed one, so an option that
// also disturbed another parameter would fail its row.
struct SettingCase {
  const char* name;
  std::vector<std::string> args;
  WaveParams expected;
};

void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

// Starts from the defaults and applies one change, so a row states just what differs. The lambdas
// in the table capture nothing, which lets them convert to this plain function pointer.
WaveParams With(void (*change)(WaveParams&)) {
  WaveParams p;
  change(p);
  return p;
}

class RenderSettings : public ::testing::TestWithParam<SettingCase> {};

TEST_P(RenderSettings, ChangeExactlyTheParameterNamed) {
  TempFolder folder;
  // Written as OpenEXR, whose 32-bit floats keep the exact values. In an 8-bit PNG a small error
  // in a parameter could vanish in the rounding.
  std::vector<std::string> args = {"render", "--width", "24", "--height", "16", "--out", "s.exr"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const ProcessRun run = RunHost(args, folder.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  ExpectExactRender(ReadExr(folder / "s.exr"), GetParam().expected, 24, 16);
}

// The comparison is bit for bit, so 0.3 on the command line has to become the same float as 0.3f.
// The rows with keys avoid rounding: their results, such as 1.25, 1.5 and 0.125, are exact in
// binary. A new row whose interpolated value is not exact must repeat the program's arithmetic, as
// Keyed does in the preview test.
INSTANTIATE_TEST_SUITE_P(
    NamesValuesAndKeys, RenderSettings,
    ::testing::Values(
        SettingCase{"dashed", {"--set", "ux-phase=0.3"}, With([](WaveParams& p) { p.uxPhase = 0.3f; })},
        SettingCase{"run_together", {"--set", "UXPhase=0.3"}, With([](WaveParams& p) { p.uxPhase = 0.3f; })},
        SettingCase{"as_reported", {"--set", "UX Phase=0.3"}, With([](WaveParams& p) { p.uxPhase = 0.3f; })},
        SettingCase{"upper_case_iter", {"--set=VY-ITER=0.25"}, With([](WaveParams& p) { p.vyIter = 0.25f; })},
        SettingCase{"ux_iter", {"--set", "ux iter=0.05"}, With([](WaveParams& p) { p.uxIter = 0.05f; })},
        SettingCase{"vy_phase", {"--set", "vy-phase=-1.25"}, With([](WaveParams& p) { p.vyPhase = -1.25f; })},
        SettingCase{"high_alias", {"--set", "high=0.1,0.5,0.9"},
                    With([](WaveParams& p) { p.high = Color(0.1f, 0.5f, 0.9f); })},
        SettingCase{"reported_color_name", {"--set", "off=0.1, 0.5, 0.9"},
                    With([](WaveParams& p) { p.high = Color(0.1f, 0.5f, 0.9f); })},
        SettingCase{"low_alias", {"--set", "low=0,1,0"},
                    With([](WaveParams& p) { p.low = Color(0.0f, 1.0f, 0.0f); })},
        // The edges of the colors --set takes.
        SettingCase{"color_at_its_limits", {"--set", "ON=1,0,0.5"},
                    With([](WaveParams& p) { p.low = Color(1.0f, 0.0f, 0.5f); })},
        SettingCase{"color_by_the_panels_label", {"--set", "Low=0,1,0"},
                    With([](WaveParams& p) { p.low = Color(0.0f, 1.0f, 0.0f); })},
        SettingCase{"iterations_by_the_panels_label", {"--set", "UX Iterations=0.25"},
                    With([](WaveParams& p) { p.uxIter = 0.25f; })},
        SettingCase{"iterations_by_the_label_with_dashes", {"--set", "vy-iterations=0.5"},
                    With([](WaveParams& p) { p.vyIter = 0.5f; })},
        SettingCase{"last_set_wins", {"--set", "ux-phase=9", "--set", "ux-phase=0.5"},
                    With([](WaveParams& p) { p.uxPhase = 0.5f; })},
        // 1 + (2 - 1) * 80 / 320 = 1.25 between the keys.
        SettingCase{"key_interpolated", {"--key", "vy-phase@0=1", "--key", "vy-phase@320=2", "--time", "80"},
                    With([](WaveParams& p) { p.vyPhase = 1.25f; })},
        SettingCase{"key_held_after_last", {"--key", "vy-phase@0=1", "--key", "vy-phase@320=2", "--time", "4000"},
                    With([](WaveParams& p) { p.vyPhase = 2.0f; })},
        SettingCase{"key_held_before_first", {"--key", "vy-phase@160=1", "--key", "vy-phase@320=2", "--time", "-50"},
                    With([](WaveParams& p) { p.vyPhase = 1.0f; })},
        // --set gives the key at 0: halfway from 0.5 at 0 to 1.5 at 320.
        SettingCase{"set_is_the_key_at_zero", {"--set", "ux-phase=0.5", "--key", "ux-phase@320=1.5", "--time", "160"},
                    With([](WaveParams& p) { p.uxPhase = 1.0f; })},
        // Frame 1 is 160 ticks, 2f 320: halfway.
        SettingCase{"key_in_frames_at_a_frame", {"--key", "vy-phase@0f=1", "--key", "vy-phase@2f=2", "--frame", "1"},
                    With([](WaveParams& p) { p.vyPhase = 1.5f; })},
        // 1s is 4800 ticks: a quarter of the way at 1200.
        SettingCase{"key_in_seconds", {"--key", "vy-phase@0=1", "--key", "vy-phase@1s=2", "--time", "1200"},
                    With([](WaveParams& p) { p.vyPhase = 1.25f; })},
        // At 24 frames a second 4f is 800 ticks and frame 1 is 200: a quarter of the way.
        SettingCase{"frames_at_24", {"--key", "vy-phase@0=1", "--key", "vy-phase@4f=2", "--frame", "1", "--fps", "24"},
                    With([](WaveParams& p) { p.vyPhase = 1.25f; })},
        // --time in frames: 15f is 2400 ticks, halfway to 4800.
        SettingCase{"time_in_frames", {"--key", "vy-phase@0=1", "--key", "vy-phase@4800=2", "--time", "15f"},
                    With([](WaveParams& p) { p.vyPhase = 1.5f; })},
        // Halfway between (0,0,0) and (1,0.5,0.25).
        SettingCase{"color_key", {"--key", "high@0=0,0,0", "--key", "high@160=1,0.5,0.25", "--time", "80"},
                    With([](WaveParams& p) { p.high = Color(0.5f, 0.25f, 0.125f); })}),
    CaseName());
}  // namespace

namespace {
// Pictures whose samples are not all numbers: the run works and says so in one line, naming
// the parameter that causes it. render, animate and sample each report their own.
struct NotNumbersCase {
  const char* name;
  std::vector<std::string> args;
  std::string says;  // the whole of stderr, or a part of its one line; "" for nothing
};

void PrintTo(const NotNumbersCase& c, std::ostream* os) { *os << c.name; }

class NotNumbers : public ::testing::TestWithParam<NotNumbersCase> {};

TEST_P(NotNumbers, GetOneWarningNamingTheCause) {
  const NotNumbersCase& c = GetParam();
  TempFolder folder;
  const ProcessRun run = RunHost(c.args, folder.Path());
  // A picture with such samples still counts as a success: the warning goes to stderr and the
  // status stays 0.
  ASSERT_EQ(run.status, 0) << run.err;
  // The empty case needs its own branch, because find("") succeeds in any text and would let an
  // unwanted warning through.
  if (c.says.empty()) {
    EXPECT_EQ(run.err, "");
    return;
  }
  EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  // Counting line breaks proves that there is a single line, so neither a second warning nor one
  // per pixel or frame gets by.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// It ends with the line break, so a row that uses it also requires that nothing follows the cause
// on that line.
const char* const UX_CAUSE = "UX Iterations (ux-iter) is 0, and the wave divides by it\n";

// All rows pass -q, so the warning must appear in spite of it. A 4 x 4 picture has 16 pixels, and
// all of them are affected when ux-iter is 0. In the animation ux-iter is 0, 0.5, 1 and 1 at
// frames 0 to 3, which leaves one bad frame of four. The last row starts at "of 64" and so leaves
// open how many of its 8 x 8 pixels are affected.
INSTANTIATE_TEST_SUITE_P(
    Table, NotNumbers,
    ::testing::Values(
        NotNumbersCase{"defaults_say_nothing", {"render", "-s", "4", "-q"}, ""},
        NotNumbersCase{"ux_iter_zero",
                       {"render", "-s", "4", "-q", "--set", "ux-iter=0"},
                       std::string("lumatide-host render: warning: 16 of 16 pixels hold samples "
                                   "that are not numbers: ") + UX_CAUSE},
        NotNumbersCase{"both_iterations_zero_in_openexr",
                       {"render", "-s", "4", "-q", "-o", "x.exr", "--set", "ux-iter=0", "--set", "vy-iter=0"},
                       "UX Iterations (ux-iter) and VY Iterations (vy-iter) are 0, and the wave divides by it\n"},
        NotNumbersCase{"bump_of_ux_iter_zero",
                       {"render", "-s", "4", "-q", "--channel", "bump", "--set", "ux-iter=0"},
                       std::string("16 of 16 pixels hold samples that are not numbers: ") + UX_CAUSE},
        // The cause as it is at the first such frame: frame 1 is halfway to 1 already.
        NotNumbersCase{"animate_one_frame_of_four",
                       {"animate", "--frames", "0..3", "-s", "4", "-q", "--key", "ux-iter@0=0",
                        "--key", "ux-iter@2f=1", "-o", "f_%04d.png"},
                       std::string("lumatide-host animate: warning: 1 of 4 frames hold samples "
                                   "that are not numbers: ") + UX_CAUSE},
        NotNumbersCase{"sample_of_vy_iter_zero",
                       {"sample", "-s", "8", "-q", "--set", "vy-iter=0"},
                       "of 64 pixels hold samples that are not numbers: VY Iterations (vy-iter) is 0"}),
    CaseName());
}  // namespace
