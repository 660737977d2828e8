// lumatide-host scene end to end: a texture with keys and sub-maps saved, shown, loaded and
// rendered again.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include "tests/app/exr_picture.h"
#include "support/case_name.h"
#include "support/child_process.h"
#include "support/scene_builder.h"
#include "support/little_endian.h"
#include "support/temp_folder.h"

namespace {
bool SamePixels(const ExrPicture& a, const ExrPicture& b) {
  return a.error.empty() && b.error.empty() && a.width == b.width && a.height == b.height &&
         a.pixels.size() == b.pixels.size() &&
         std::memcmp(a.pixels.data(), b.pixels.data(), a.pixels.size() * sizeof(ColorA)) == 0;
}

struct MapCase {
  const char* name;
  std::vector<std::string> settings;
};

void PrintTo(const MapCase& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<std::string> KEYS = {"--key", "ux-phase@0=0.5",        "--key", "ux-phase@4800=3",
                                       "--key", "high@1600=0.1,0.9,0.4", "--set", "vy-iter=0.25"};

class SceneRoundTripTest : public ::testing::TestWithParam<MapCase> {};

// The loaded texture renders exactly as the one made from the same settings, at a time
// between keys, and saving it again gives the same file.
TEST_P(SceneRoundTripTest, RendersTheSameAsBeforeSaving) {
  TempFolder folder;
  std::vector<std::string> settings = KEYS;
  settings.insert(settings.end(), GetParam().settings.begin(), GetParam().settings.end());
  auto args = [&](std::vector<std::string> head) {
    head.insert(head.end(), settings.begin(), settings.end());
    return head;
  };
  const ProcessRun save = RunHost(args({"scene", "save", "sea.lts"}), folder.Path());
  ASSERT_EQ(save.status, 0) << save.err;
  EXPECT_EQ(save.out, "sea.lts\n");

  const std::vector<std::string> picture = {"--width", "24",   "--height", "16",
                                            "--time",  "2400", "--quiet"};
  auto render = [&](std::vector<std::string> head, const std::string& out) {
    head.insert(head.end(), picture.begin(), picture.end());
    head.insert(head.end(), {"--out", out});
    const ProcessRun run = RunHost(head, folder.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadExr(folder / out);
  };
  const ExrPicture before = render(args({"render"}), "before.exr");
  const ExrPicture loaded = render({"render", "--scene", "sea.lts"}, "loaded.exr");
  const ExrPicture plain = render({"render"}, "plain.exr");
  EXPECT_TRUE(SamePixels(before, loaded));
  EXPECT_FALSE(SamePixels(before, plain));  // the settings and maps did reach the picture

  const ProcessRun again =
      RunHost({"scene", "save", "again.lts", "--scene", "sea.lts", "--quiet"}, folder.Path());
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(folder.Read("again.lts"), folder.Read("sea.lts"));
}

INSTANTIATE_TEST_SUITE_P(
    Maps, SceneRoundTripTest,
    ::testing::Values(MapCase{"CheckerAndSolid", {"--map", "high=checker", "--map", "low=solid"}},
                      MapCase{"NestedLumatide", {"--map", "low=lumatide"}}, MapCase{"NoMaps", {}}),
    CaseName());

TEST(SceneSave, ANameWithoutAnExtensionGetsTheScenesOwn) {
  TempFolder folder;
  const ProcessRun saved = RunHost({"scene", "save", "sea"}, folder.Path());
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(saved.out, "sea.lts\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "sea"));
  EXPECT_EQ(RunHost({"scene", "info", "sea.lts"}, folder.Path()).status, 0);
}

TEST(SceneInfo, ListsObjectsReferencesAndParametersAtTimeZero) {
  TempFolder folder;
  ASSERT_EQ(RunHost({"scene", "save", "s.lts", "--map", "high=checker", "--key", "ux-phase@0=0.5",
                     "--key", "ux-phase@4800=3", "--key", "low@80=#ff8000", "--set", "high=0.1875,0,0.9375",
                     "--quiet"},
                    folder.Path())
                .status,
            0);
  // A scene an older version wrote, with a color outside [0, 1] that --set now refuses.
  std::string bytes = folder.Read("s.lts");
  ASSERT_EQ(ReplaceFloats(bytes, 0.1875f, 2.0f), 1);
  ASSERT_EQ(ReplaceFloats(bytes, 0.9375f, -1.0f), 1);
  std::ofstream(folder / "s.lts", std::ios::binary) << bytes;
  const ProcessRun info = RunHost({"scene", "info", "s.lts"}, folder.Path());
  ASSERT_EQ(info.status, 0) << info.err;
  for (const char* line :
       {"objects: 8\n", "  #0 Lumatide", "    class: 0xC10 (0x0AD22FBE, 0x44F54C8D)\n",
        "    reference 2 (High: ", "): #4 Checker\n", "    reference 3 (Low: None): none\n",
        // keys with their times in frames and ticks; colors as --set takes them, and as hex
        "      2  UX Phase                 0.5\n          key at frame 0 (0 ticks): 0.5\n"
        "          key at frame 30 (4800 ticks): 3\n",
        "      1  Low (ON)                 1,0.2158605,0 #ff8000\n          key at frame 0.5 (80 ticks): 1,0.2158605,0 #ff8000\n",
        // no hex color holds a channel outside [0, 1]
        "      0  High (OFF)               2,0,-1\n", "      1  Color 2                  1,1,1 #ffffff\n",
        // the panel's labels beside the block's names, as info shows them
        "      3  UX Iterations (UX Iter)  0.1\n",
        "    parameters: 6 (version 11)\n"}) {
    EXPECT_NE(info.out.find(line), std::string::npos) << line << "\nin:\n" << info.out;
  }
}

// Names are the scene's own: whatever bytes they hold, they print as text and cannot steer the
// terminal.
TEST(SceneInfo, ShowsControlCharactersInNamesEscaped) {
  TempFolder folder;
  ASSERT_EQ(RunHost({"scene", "save", "s.lts", "--map", "high=checker", "-q"}, folder.Path()).status, 0);
  std::string bytes = folder.Read("s.lts");
  for (const auto& [from, to] : {std::pair{"Map #1", "\x1b[2J#1"}, std::pair{"Map #2", "M\ap #2"}}) {
    const auto at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, 6, to);
  }
  std::ofstream(folder / "s.lts", std::ios::binary) << bytes;
  const ProcessRun info = RunHost({"scene", "info", "s.lts"}, folder.Path());
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("  #0 Lumatide \"\\x1b[2J#1\"\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("(High: M\\x07p #2 (Checker))"), std::string::npos) << info.out;
  EXPECT_EQ(info.out.find_first_of("\x1b\a"), std::string::npos) << info.out;
}

// Sub-maps nested as deep as a scene may hold them: every render thread walks the whole
// chain per pixel, and the program deletes it whole at exit.
TEST(SceneLimits, AChainAtTheDepthLimitRendersOnEveryThreadAndIsListed) {
  TempFolder folder;
  Lumatide* chain = scene_build::Chain(SceneFile::MAX_NESTING);
  std::string error;
  ASSERT_TRUE(SceneFile::Save(chain, (folder / "deep.lts").string(), error)) << error;
  chain->DeleteMe();
  const ProcessRun render = RunHost({"render", "--scene", "deep.lts", "--size", "8", "--threads",
                                     "4", "--out", "deep.exr", "--quiet"},
                                    folder.Path());
  EXPECT_EQ(render.status, 0) << render.err;
  EXPECT_TRUE(ReadExr(folder / "deep.exr").error.empty());
  const ProcessRun info = RunHost({"scene", "info", "deep.lts"}, folder.Path());
  EXPECT_EQ(info.status, 0) << info.err;
  // Each map, its generator and their two blocks.
  EXPECT_NE(info.out.find("objects: 4000\n"), std::string::npos);
}
}  // namespace
