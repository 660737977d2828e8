// Bad input to lumatide-host: one line on stderr naming the fault, exit status 2 for usage
// and 1 for runtime failures, and nothing written or replaced.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/child_process.h"
#include "support/private_mount.h"
#include "support/scene_builder.h"
#include "support/temp_folder.h"

namespace {
struct BadInput {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* says;  // part of the error line
  // A scene made to hurt, written as hostile.lts before the run.
  std::function<scene_build::Bytes()> scene = nullptr;
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The line names the command it comes from; an unknown command has none to name.
std::string LineStart(const std::vector<std::string>& args) {
  static const std::set<std::string> commands = {"render", "animate", "preview",
                                                 "sample", "panel", "info", "validate"};
  if (args[0] == "scene") return "lumatide-host scene " + args[1] + ": ";
  return commands.count(args[0]) ? "lumatide-host " + args[0] + ": " : "lumatide-host: ";
}

// Each case runs in a folder holding an image it must not replace, a file that is no
// plug-in, a folder whose name looks like an image, damaged scene files, a pipe and files
// too large to be scenes.
class BadInputTest : public ::testing::TestWithParam<BadInput> {
 protected:
  void SetUp() override {
    Write(folder / "keep.png", "an earlier picture");
    Write(folder / "fake.DLT", "not a library");
    Write(folder / "windows.DLT", std::string("MZ\x90\0\3\0\0\0", 8) + "a Windows library");
    ASSERT_EQ(mkdir((folder / "folder.png").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((folder / "frames_0").c_str(), 0755), 0);  // no frames_1 beside it
    Write(folder / "not_a_scene.lts", "not a scene");
    Write(folder / "empty.lts", "");
    Write(folder / "version_7.lts", std::string("LTSCENE\x1A\x07\0\0\0", 12));
    Write(folder / "cut_short.lts", "LTSCENE");
    ASSERT_EQ(mkfifo((folder / "pipe.lts").c_str(), 0600), 0);  // with no writer, ever
    Write(folder / "huge.lts", "LTSCENE");
    std::filesystem::resize_file(folder / "huge.lts", std::uintmax_t{1} << 30);  // sparse
    Write(folder / "over_the_cap.lts", "LTSCENE");
    std::filesystem::resize_file(folder / "over_the_cap.lts", SceneFile::MAX_FILE_SIZE + 1);
    Write(folder / "at_the_cap.lts", "LTSCENE");
    std::filesystem::resize_file(folder / "at_the_cap.lts", SceneFile::MAX_FILE_SIZE);
  }
  TempFolder folder;
};

TEST_P(BadInputTest, GetsOneLineAndTheRightStatusAndWritesNothing) {
  const BadInput& c = GetParam();
  if (c.scene) {
    const scene_build::Bytes bytes = c.scene();
    Write(folder / "hostile.lts", std::string(bytes.begin(), bytes.end()));
  }
  const std::vector<std::string> before = folder.Files();
  const ProcessRun run = RunHost(c.args, folder.Path());
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.err.rfind(LineStart(c.args), 0), 0u) << run.err;
  EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  EXPECT_EQ(std::count_if(run.err.begin(), run.err.end(),
                          [](unsigned char b) { return (b < 0x20 && b != '\n') || b == 0x7F; }),
            0)
      << "a control byte reaches the terminal: " << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(folder.Files(), before);
  EXPECT_EQ(folder.Read("keep.png"), "an earlier picture");
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadInputTest,
    ::testing::Values(
        BadInput{"unknown_parameter", {"render", "--out", "keep.png", "--set", "hue=1"}, 2,
                 "unknown parameter 'hue'"},
        BadInput{"unknown_parameter_of_an_escape", {"render", "--set", "\x1b[2J=1"}, 2,
                 "unknown parameter '\\x1b[2J'"},
        BadInput{"unknown_key_parameter_of_an_escape", {"animate", "--key", "\x1b[2J@0=1"}, 2,
                 "unknown parameter '\\x1b[2J'"},
        BadInput{"misspelt_parameter_names_the_nearest_and_lists_all", {"render", "--set", "ux-iteratons=1"}, 2,
                 "--set: unknown parameter 'ux-iteratons' (did you mean UX Iterations?); the texture takes "
                 "High (OFF), Low (ON), UX Phase, UX Iterations (UX Iter), VY Phase, VY Iterations (VY Iter), "
                 "Offset U, Offset V, Tiling U, Tiling V, Angle"},
        // A Windows library (a PE file): what it is and what runs it, not the loader's words.
        BadInput{"windows_library", {"render", "--plugin", "windows.DLT"}, 1,
                 "windows.DLT: a Windows library, which this Linux build cannot load: give it the "
                 "lumatide.DLT the Linux build makes"},
        BadInput{"unknown_key_parameter", {"animate", "--key", "hue@0=1"}, 2, "unknown parameter 'hue'"},
        BadInput{"unknown_preview_parameter", {"preview", "--set", "hue=1"}, 2, "unknown parameter 'hue'"},
        BadInput{"number_for_a_color", {"render", "--set", "high=0.5"}, 2,
                 "--set high: expected a color R,G,B or a hex color #RRGGBB, got \"0.5\""},
        BadInput{"color_for_a_number", {"render", "--key", "ux-iter@0=#fff"}, 2,
                 "--key ux-iter: expected a number, got \"#fff\""},
        BadInput{"set_and_key_at_zero", {"render", "--set", "ux-iter=1", "--key", "ux-iter@0=2"}, 2,
                 "by --set and by a --key at time 0"},
        BadInput{"bump_with_srgb", {"render", "--channel", "bump", "--srgb"}, 2,
                 "--srgb: a normal map holds directions, not colors"},
        BadInput{"unknown_channel", {"animate", "--channel", "alpha"}, 2,
                 "--channel: expected color, mono or bump, got \"alpha\""},
        BadInput{"range_of_color", {"render", "--range", "0,2"}, 2,
                 "--range: only --channel mono and bump have a height to remap"},
        BadInput{"range_upside_down", {"render", "--channel", "mono", "--range", "1,0"}, 2,
                 "--range: expected LO,HI, two numbers with LO below HI, got \"1,0\""},
        BadInput{"bump_scale_of_color", {"render", "--bump-scale", "2"}, 2, "--bump-scale: only --channel bump"},
        BadInput{"depth_of_exr", {"render", "--depth", "16", "-o", "x.exr"}, 2, "--depth: OpenEXR files hold floats"},
        BadInput{"depth_of_twelve", {"render", "--depth", "12"}, 2, "--depth: expected 8 or 16, got \"12\""},
        BadInput{"half_png", {"animate", "--half"}, 2, "--half: only OpenEXR files hold half floats"},
        BadInput{"png_level_of_exr", {"render", "-o", "x.exr", "--png-level", "1"}, 2,
                 "--png-level: for .png; OpenEXR files take --compression"},
        BadInput{"zip_level_of_png", {"render", "--zip-level", "1"}, 2,
                 "--zip-level: for .exr; PNG files take --png-level"},
        BadInput{"zip_level_of_piz", {"render", "-o", "x.exr", "--compression", "piz", "--zip-level", "9"},
                 2, "--zip-level: for --compression zip or zips, the only ones that take a level"},
        BadInput{"unknown_compression", {"render", "-o", "x.exr", "--compression", "rle"}, 2,
                 "--compression: expected none, zip, zips, piz or dwaa, got \"rle\""},
        BadInput{"angle_not_a_number", {"render", "--angle", "ninety"}, 2,
                 "--angle: expected a number from -100000 to 100000, got \"ninety\""},
        BadInput{"negative_tiling", {"render", "--tiling", "-1,2"}, 2,
                 "--tiling: expected U,V, two numbers from 0.001 to 100000, got \"-1,2\""},
        // The coordinate generator's limits, which its page's spinners keep to as well.
        BadInput{"zero_tiling_set", {"render", "--set", "tiling-u=0"}, 2,
                 "--set tiling-u: expected a number from 0.001 to 100000, got \"0\""},
        BadInput{"tiling_key_beyond_the_limit", {"animate", "--key", "tiling-v@1s=1e9"}, 2,
                 "--key tiling-v: expected a number from 0.001 to 100000, got \"1e9\""},
        BadInput{"offset_beyond_the_limit", {"render", "--offset", "0,-2e5"}, 2,
                 "--offset: expected U,V, two numbers from -100000 to 100000, got \"0,-2e5\""},
        BadInput{"angle_beyond_the_limit", {"render", "--angle", "1e6"}, 2,
                 "--angle: expected a number from -100000 to 100000, got \"1e6\""},
        BadInput{"offset_of_one_number", {"scene", "save", "x.lts", "--offset", "0.5"}, 2,
                 "--offset: expected U,V, two numbers from -100000 to 100000, got \"0.5\""},
        BadInput{"seamless_turned", {"render", "--seamless", "--angle", "10"}, 2,
                 "--seamless: the mapping is turned (Angle is not 0)"},
        BadInput{"seamless_of_animated_tiling", {"render", "--seamless", "--key", "tiling-u@1s=2"}, 2,
                 "--seamless: Tiling U is animated"},
        // Below the limits, as only a scene file can hold it.
        BadInput{"seamless_of_a_tiling_too_small_for_a_wave",
                 {"render", "--seamless", "--scene", "hostile.lts"}, 2,
                 "--seamless: Tiling U is 1.4013e-45, too small for a wave: UX Iter would be 0",
                 [] {
                   auto* texture = new Lumatide;
                   auto& mapping = dynamic_cast<StdUVGen&>(*texture->coordGen);
                   StdUVGen::Settings s = mapping.GetSettings();
                   s.uTiling = 1e-45f;
                   mapping.SetSettings(s);
                   scene_build::Bytes bytes;
                   std::string error;
                   SceneFile::Write(texture, bytes, error);
                   texture->DeleteMe();
                   return bytes;
                 }},
        BadInput{"seamless_of_no_wave", {"render", "--seamless", "--set", "vy-iter=0"}, 2,
                 "--seamless: VY Iter is 0"},
        BadInput{"sample_unknown_object", {"sample", "--object", "teapot"}, 2,
                 "--object: expected sphere, plane or cube, got \"teapot\""},
        BadInput{"sample_unknown_camera", {"sample", "--camera", "fisheye"}, 2,
                 "--camera: expected perspective or orthographic, got \"fisheye\""},
        BadInput{"sample_no_samples", {"sample", "--samples", "0"}, 2,
                 "--samples: expected a whole number from 1 to 8, got \"0\""},
        BadInput{"sample_size_too_large", {"sample", "--size", "4097"}, 2,
                 "--size: expected a whole number from 1 to 4096, got \"4097\""},
        BadInput{"sample_bump_scale_not_a_number", {"sample", "--bump-scale", "steep"}, 2,
                 "--bump-scale: expected a number, got \"steep\""},
        BadInput{"sample_not_png", {"sample", "-o", "ball.exr"}, 2,
                 "--out: expected a file name ending in .png, got \"ball.exr\""},
        BadInput{"sample_unknown_parameter", {"sample", "--set", "hue=1"}, 2, "unknown parameter 'hue'"},
        BadInput{"sample_output_is_a_folder", {"sample", "--out", "folder.png"}, 1, "it is a folder"},
        BadInput{"sample_missing_plugin", {"sample", "--plugin", "nowhere.DLT"}, 1,
                 "No such file or directory"},
        BadInput{"sample_bad_scene", {"sample", "--scene", "not_a_scene.lts"}, 1,
                 "sample: not_a_scene.lts: byte 0: not a scene file (wrong magic)"},
        BadInput{"missing_folder", {"render", "--out", "missing/picture.png"}, 1, "no folder 'missing'"},
        BadInput{"output_is_a_folder", {"render", "--out", "folder.png"}, 1, "it is a folder"},
        BadInput{"plugin_missing", {"render", "--plugin", "nowhere.DLT"}, 1,
                 "nowhere.DLT: No such file or directory"},
        BadInput{"plugin_named_with_an_escape", {"render", "--plugin", "\x1b]0;x\x07.DLT"}, 1,
                 "\\x1b]0;x\\x07.DLT: No such file or directory"},
        BadInput{"not_a_plugin", {"render", "--plugin", "fake.DLT"}, 1, "fake.DLT: not a plug-in library"},
        BadInput{"plugin_is_a_folder", {"preview", "--plugin", "folder.png"}, 1, "not a file"},
        BadInput{"validate_missing_plugin", {"validate", "nowhere.DLT"}, 2, "No such file or directory"},
        BadInput{"validate_a_folder", {"validate", "folder.png"}, 2, "folder.png: not a file"},
        BadInput{"validate_not_a_library", {"validate", "fake.DLT"}, 2, "fake.DLT: not a plug-in library"},
        BadInput{"validate_no_exports", {"validate", BROKEN_PLUGINS "/missing_export.DLT"}, 2,
                 "missing export LibVersion"},
        BadInput{"validate_unknown_check", {"validate", "--only", "library.nothing"}, 2,
                 "--only: no check \"library.nothing\""},
        BadInput{"validate_skip_without_reason", {"validate", "--skip", "library.reload"}, 2,
                 "--skip: expected ID=REASON, got \"library.reload\""},
        BadInput{"validate_skip_with_empty_reason", {"validate", "--skip", "library.reload="}, 2,
                 "--skip: expected ID=REASON"},
        BadInput{"validate_skip_unknown_check", {"validate", "--skip", "library.nothing=why"}, 2,
                 "--skip: no check \"library.nothing\""},
        BadInput{"validate_level_0", {"validate", "--level", "0"}, 2, "--level: expected a whole number from 1 to 10"},
        BadInput{"validate_level_11", {"validate", "--level", "11"}, 2, "--level: expected a whole number from 1 to 10"},
        BadInput{"validate_timeout_factor_0", {"validate", "--timeout-factor", "0"}, 2,
                 "--timeout-factor: expected a whole number from 1 to 100"},
        BadInput{"pattern_missing_folder", {"animate", "--frames", "1..2", "--out", "no/f_%d.png"}, 1,
                 "no folder 'no'"},
        BadInput{"pattern_missing_folder_of_a_later_frame",
                 {"animate", "--frames", "0..1", "--size", "1", "--out", "frames_%d/f.png"}, 1,
                 "cannot write 'frames_1/f.png': there is no folder 'frames_1'"},
        BadInput{"preview_missing_plugin", {"preview", "--plugin", "nowhere.DLT"}, 1, "No such file or directory"},
        BadInput{"panel_font_missing", {"panel", "--font", "nowhere.ttf"}, 1,
                 "cannot open the font file 'nowhere.ttf'"},
        BadInput{"panel_font_not_a_font", {"panel", "--font", "."}, 1, "cannot open the font file '.'"},
        BadInput{"panel_font_is_a_pipe", {"panel", "--font", "pipe.lts"}, 1,
                 "cannot open the font file 'pipe.lts': it is a pipe, not a file"},
        BadInput{"panel_missing_folder", {"panel", "--out", "missing/panel.png"}, 1, "no folder 'missing'"},
        BadInput{"panel_plugin_missing", {"panel", "--plugin", "nowhere.DLT"}, 1, "No such file or directory"},
        BadInput{"scene_wrong_magic", {"render", "--scene", "not_a_scene.lts"}, 1,
                 "render: not_a_scene.lts: byte 0: not a scene file (wrong magic)"},
        BadInput{"scene_empty", {"preview", "--scene", "empty.lts"}, 1, "empty.lts: byte 0: the file is empty"},
        BadInput{"scene_wrong_version", {"animate", "--scene", "version_7.lts", "--frames", "0..1"}, 1,
                 "version_7.lts: byte 8: version 7"},
        BadInput{"scene_info_of_a_bad_file", {"scene", "info", "cut_short.lts"}, 1, "byte 0"},
        BadInput{"scene_missing_file", {"render", "--scene", "none.lts"}, 1, "none.lts: cannot open"},
        BadInput{"scene_named_with_an_escape", {"render", "--scene", "\x1b[31m.lts"}, 1,
                 "\\x1b[31m.lts: cannot open"},
        BadInput{"scene_info_of_a_name_with_an_escape", {"scene", "info", "\x1b[31m\n.lts"}, 1,
                 "\\x1b[31m\\x0a.lts: cannot open"},
        BadInput{"scene_is_a_folder", {"render", "--scene", "folder.png"}, 1,
                 "folder.png: cannot open: it is a folder, not a file"},
        BadInput{"scene_is_a_device", {"preview", "--scene", "/dev/zero"}, 1,
                 "/dev/zero: cannot open: it is a device, not a file"},
        BadInput{"scene_is_a_pipe", {"scene", "info", "pipe.lts"}, 1,
                 "pipe.lts: cannot open: it is a pipe, not a file"},
        BadInput{"scene_of_a_gigabyte", {"animate", "--scene", "huge.lts", "--frames", "0..1"}, 1,
                 "huge.lts: the file is 1073741824 bytes, larger than the limit of 67108864"},
        BadInput{"scene_one_byte_over_the_cap", {"render", "--scene", "over_the_cap.lts"}, 1,
                 "over_the_cap.lts: the file is 67108865 bytes, larger than the limit of 67108864 "
                 "bytes for scene files"},
        // At the cap the file is read, and judged by what it holds.
        BadInput{"scene_at_the_cap", {"render", "--scene", "at_the_cap.lts"}, 1,
                 "at_the_cap.lts: byte 0: not a scene file (wrong magic)"},
        // Refused on load, before any object is made: nothing walks down or evaluates them.
        BadInput{"scene_chain_100000_deep", {"render", "--scene", "hostile.lts"}, 1,
                 "hostile.lts: byte 18: object 0 (Lumatide 1.0) holds sub-maps nested 100000 levels "
                 "deep; the limit is 1000",
                 [] { return scene_build::ChainFile(100000, false); }},
        BadInput{"scene_chain_10000_in_reverse_order", {"scene", "info", "hostile.lts"}, 1,
                 "holds sub-maps nested 10000 levels deep",
                 [] { return scene_build::ChainFile(10000, true); }},
        BadInput{"scene_diamonds_20_levels", {"preview", "--scene", "hostile.lts"}, 1,
                 "object 0 (Lumatide 1.0) needs 1048575 map evaluations per sample (a shared "
                 "sub-map counts once for each use); the limit is 4096",
                 [] {
                   Lumatide* scene = scene_build::Diamonds(20);
                   scene_build::Bytes bytes;
                   std::string error;
                   SceneFile::Write(scene, bytes, error);
                   scene->DeleteMe();
                   return bytes;
                 }}),
    CaseName());

// A read-only file system, which stops the superuser too, where mode bits would not.
TEST(BadInput, AReadOnlyFolderIsRefusedBeforeRendering) {
  TempFolder folder;
  const std::filesystem::path locked = folder / "locked";
  ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
  if (const std::string why = MountPrivately(locked, 64 << 10, true); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const ProcessRun run = RunHost({"render", "--out", "locked/picture.png"}, folder.Path());
  const bool empty = std::filesystem::is_empty(locked);
  umount2(locked.c_str(), MNT_DETACH);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "lumatide-host render: cannot write 'locked/picture.png': folder 'locked': Read-only "
            "file system\n");
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(empty);
}
}  // namespace
