// lumatide-host's command line at its own level: the forms each option is written in, the one
// line of every usage error, help and the examples it gives.
#include "app/cli/command_line.h"
#include "app/commands/all_commands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/animate_command.h"
#include "app/commands/help_command.h"
#include "app/commands/info_command.h"
#include "app/commands/panel_command.h"
#include "app/commands/preview_command.h"
#include "app/commands/sample_command.h"
#include "app/commands/render_command.h"
#include "app/commands/scene_info_command.h"
#include "app/commands/scene_save_command.h"
#include "app/commands/version_command.h"
#include "support/case_name.h"

using namespace lumatide_host;

namespace {
// A command line that must parse, with what it must parse to. The words in args are those after
// the program's name, already split as a shell would split them. The check receives the base
// Command and narrows it with As, so one table can hold cases for every kind of command. The name
// becomes part of the test's name, so it has to be unique in the table and made of letters, digits
// and underscores.
struct ValidForm {
  const char* name;
  std::vector<std::string> args;
  std::function<void(Command&)> check;  // what the parsed command must hold
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ValidForm. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const ValidForm& c, std::ostream* os) { *os << c.name; }

// The command parsed as the kind the case expects, or a failure.
template <class C>
const C& As(Command& command) {
  // The cast is made on a pointer, so that a mismatch gives null rather than std::bad_cast. The
  // function throws because googletest's ASSERT macros return without a value and cannot be used
  // where a reference is returned; googletest reports the exception as a failure of the running
  // case and goes on with the next.
  const auto* c = dynamic_cast<const C*>(&command);
  if (!c) throw std::runtime_error("parsed as another command");
  return *c;
}

// Checks the picture's sides of a render command. Both sides are checked with EXPECT, so a swapped
// width and height shows up as two failures with both values. Any other kind of command makes As
// throw, which is why the animate, preview and sample cases read their own sizes.
void Size(Command& c, int w, int h) {
  EXPECT_EQ(As<RenderCommand>(c).Render().Width(), w);
  EXPECT_EQ(As<RenderCommand>(c).Render().Height(), h);
}

// Carries no state of its own: the body below runs once for each ValidForm of the table, reached
// through GetParam().
class ValidFormTest : public ::testing::TestWithParam<ValidForm> {};

TEST_P(ValidFormTest, ParsesToTheValuesWritten) {
  // Each case parses with a new AllCommands, so no option value from one case can carry over into
  // another. It is declared before the outcome and therefore destroyed after it.
  AllCommands cli;
  const CommandLine::Outcome outcome = cli.Parse(GetParam().args);
  // Has to be an ASSERT: check dereferences the command two lines below. The parser's own error
  // text goes into the message, which tells why a form was refused.
  ASSERT_NE(outcome.command, nullptr) << outcome.err;
  // A command alone is not enough: a form that parses but leaves text for stderr fails too.
  EXPECT_EQ(outcome.err, "");
  GetParam().check(*outcome.command);
}

// The table goes through the ways of writing an option: a value after a space, after an equals
// sign or attached to the short letter, and short options joined. Values are picked where a wrong
// reading would show, such as a negative number that could be taken for an option, the highest
// tick 2147483647, or width 7 with height 3, which differ so that an exchange of the two is
// noticed. A new case needs only a row here; its lambda captures nothing and works on the command
// it is given.
INSTANTIATE_TEST_SUITE_P(
    Table, ValidFormTest,
    ::testing::Values(
        ValidForm{"render_defaults", {"render"}, [](Command& c) {
                    const auto& r = As<RenderCommand>(c);
                    // The default is 512 for each side separately: the case width_alone gives 100
                    // by 512, not a square of 100.
                    Size(c, 512, 512);
                    EXPECT_EQ(r.Out(), "lumatide.png");
                    EXPECT_EQ(r.Texture().Time(), 0);
                    // Just a lower bound is checked for the number of threads, while the other
                    // defaults here are compared with exact values.
                    EXPECT_GE(r.Render().Threads(), 1);
                    EXPECT_FALSE(r.Render().Quiet());
                    EXPECT_EQ(r.Texture().PluginPath(), "");
                  }},
        ValidForm{"size_short", {"render", "-s", "64"}, [](Command& c) { Size(c, 64, 64); }},
        ValidForm{"size_short_attached", {"render", "-s64"}, [](Command& c) { Size(c, 64, 64); }},
        ValidForm{"size_long_space", {"render", "--size", "64"}, [](Command& c) { Size(c, 64, 64); }},
        ValidForm{"size_long_equals", {"render", "--size=64"}, [](Command& c) { Size(c, 64, 64); }},
        ValidForm{"width_and_height", {"render", "--width=7", "--height", "3"},
                  [](Command& c) { Size(c, 7, 3); }},
        ValidForm{"width_alone", {"render", "--width", "100"}, [](Command& c) { Size(c, 100, 512); }},
        ValidForm{"last_of_a_repeated_option", {"render", "--width", "5", "--width=9"},
                  [](Command& c) { Size(c, 9, 512); }},
        ValidForm{"out_short", {"render", "-o", "a.exr"},
                  [](Command& c) { EXPECT_EQ(As<RenderCommand>(c).Out(), "a.exr"); }},
        ValidForm{"out_long_equals", {"render", "--out=b.PNG"},
                  [](Command& c) { EXPECT_EQ(As<RenderCommand>(c).Out(), "b.PNG"); }},
        ValidForm{"time_short_negative", {"render", "-t", "-160"},
                  [](Command& c) { EXPECT_EQ(As<RenderCommand>(c).Texture().Time(), -160); }},
        ValidForm{"time_long_equals", {"render", "--time=2147483647"},
                  [](Command& c) { EXPECT_EQ(As<RenderCommand>(c).Texture().Time(), 2147483647); }},
        ValidForm{"threads_short", {"render", "-j", "3"},
                  [](Command& c) { EXPECT_EQ(As<RenderCommand>(c).Render().Threads(), 3); }},
        ValidForm{"threads_long_equals", {"render", "--threads=1024"},
                  [](Command& c) { EXPECT_EQ(As<RenderCommand>(c).Render().Threads(), 1024); }},
        ValidForm{"quiet_short_joined_with_size", {"render", "-qs", "8"}, [](Command& c) {
                    // In the joined -qs, q is a flag without a value, so s is read as a second
                    // option and takes the next word, 8, as its value. Both halves are checked,
                    // since losing either one would still leave a command.
                    EXPECT_TRUE(As<RenderCommand>(c).Render().Quiet());
                    Size(c, 8, 8);
                  }},
        ValidForm{"quiet_long", {"render", "--quiet"},
                  [](Command& c) { EXPECT_TRUE(As<RenderCommand>(c).Render().Quiet()); }},
        ValidForm{"plugin_equals", {"render", "--plugin=x/lumatide.DLT"},
                  [](Command& c) { EXPECT_EQ(As<RenderCommand>(c).Texture().PluginPath(), "x/lumatide.DLT"); }},
        ValidForm{"sets_and_keys_in_order",
                  {"render", "--set", "ux-phase=1", "--key=vy-iter@-5=0.5", "--set=low=0,0.5,1",
                   "--key", "high@160=#000"},
                  [](Command& c) {
                    // The arguments mix --set and --key in turn, yet each kind lands in its own
                    // list, in the order written. That order is what the indices below rely on.
                    const TextureSettings& texture = As<RenderCommand>(c).Texture();
                    // Stops the lambda before an index could run past the end of a shorter list.
                    // An ASSERT returns just from the function it stands in, here the lambda,
                    // which is enough because the test body does nothing after check.
                    ASSERT_EQ(texture.Sets().size(), 2u);
                    EXPECT_EQ(texture.Sets()[0].name, "ux-phase");
                    // The count tells a number from a color: ux-phase=1 holds one value, while the
                    // color #000 further down holds three.
                    EXPECT_EQ(texture.Sets()[0].count, 1);
                    EXPECT_EQ(texture.Sets()[1].name, "low");
                    // The middle channel of 0,0.5,1 differs from both its neighbors, so a shifted
                    // index would be seen. 0.5 has an exact float value, which is why plain
                    // equality works here.
                    EXPECT_EQ(texture.Sets()[1].values[1], 0.5f);
                    ASSERT_EQ(texture.Keys().size(), 2u);
                    // In vy-iter@-5=0.5 the time lies between the @ and the equals sign and may be
                    // negative; a number without a unit counts ticks. The hyphen inside the name
                    // must not be mistaken for a sign.
                    EXPECT_EQ(texture.Keys()[0].when.amount, -5);
                    EXPECT_EQ(texture.Keys()[1].when.amount, 160);
                    EXPECT_EQ(texture.Keys()[1].count, 3);
                  }},
        ValidForm{"maps_in_any_case", {"render", "--map", "HIGH=Checker", "--map=low=none"},
                  [](Command& c) {
                    // Slots are held as numbers, high as 0 and low as 1, and kinds in lower case:
                    // HIGH=Checker becomes slot 0 with "checker". The entries keep the order of
                    // the command line; here that is also the order of the slots.
                    const auto& maps = As<RenderCommand>(c).Texture().Maps();
                    ASSERT_EQ(maps.size(), 2u);
                    EXPECT_EQ(maps[0].slot, 0);
                    EXPECT_EQ(maps[0].kind, "checker");
                    EXPECT_EQ(maps[1].slot, 1);
                    EXPECT_EQ(maps[1].kind, "none");
                  }},
        ValidForm{"animate_frames_and_pattern",
                  {"animate", "--frames=-1..2", "-o", "f_%03d.exr", "-s", "16", "-j2"},
                  [](Command& c) {
                    const auto& a = As<AnimateCommand>(c);
                    // The range -1..2 starts with a dash and still has to be read as the value of
                    // --frames, with its sign kept.
                    EXPECT_EQ(a.Frames().first, -1);
                    EXPECT_EQ(a.Frames().last, 2);
                    // The width in %03d counts the sign, as in printf: -1 becomes -01, three
                    // characters in all, and not -001.
                    EXPECT_EQ(a.Pattern().PathOf(-1), "f_-01.exr");
                    EXPECT_EQ(a.Render().Width(), 16);
                    EXPECT_EQ(a.Render().Threads(), 2);
                  }},
        ValidForm{"animate_defaults", {"animate"}, [](Command& c) {
                    const auto& a = As<AnimateCommand>(c);
                    // Thirty frames, 0 to 29, which make one second at the 30 frames a second that
                    // apply when --fps is not given.
                    EXPECT_EQ(a.Frames().first, 0);
                    EXPECT_EQ(a.Frames().last, 29);
                    // The default pattern pads the number to four digits, so 7 becomes 0007 and
                    // the names sort in frame order up to frame 9999.
                    EXPECT_EQ(a.Pattern().PathOf(7), "lumatide_0007.png");
                  }},
        ValidForm{"preview_size_beyond_render_sizes", {"preview", "-s", "65535", "-q"},
                  [](Command& c) {
                    // 65535 is the largest side preview takes, far above the 16384 at which render
                    // and animate stop. The table of usage errors holds the other side of the
                    // limit, 65536.
                    EXPECT_EQ(As<PreviewCommand>(c).Size(), 65535);
                    EXPECT_TRUE(As<PreviewCommand>(c).Png().Quiet());
                    EXPECT_EQ(As<PreviewCommand>(c).Png().Out(), "lumatide_preview.png");
                  }},
        ValidForm{"sample_choices_in_any_case",
                  {"sample", "--object", "Plane", "--camera=ORTHOGRAPHIC", "--samples", "8",
                   "--bump-scale", "-0.5", "-s", "4096", "-j", "3"},
                  [](Command& c) {
                    const auto& s = As<SampleCommand>(c);
                    // The choices are matched without regard to case and held as enum values, so
                    // Plane and ORTHOGRAPHIC arrive as the same constants their lower-case
                    // spellings would.
                    EXPECT_EQ(s.Settings().object, standin::SampleObject::PLANE);
                    EXPECT_EQ(s.Settings().camera, standin::SampleCamera::ORTHOGRAPHIC);
                    EXPECT_EQ(s.Settings().samples, 8);
                    // The value stands in a word of its own and starts with a dash, so this also
                    // shows that -0.5 is taken as the value of --bump-scale and not as a short
                    // option. It is exact in binary, hence the plain comparison.
                    EXPECT_EQ(s.Settings().bumpScale, -0.5f);
                    EXPECT_EQ(s.Size(), 4096);
                    EXPECT_EQ(s.Threads(), 3);
                    EXPECT_EQ(s.Png().Out(), "lumatide_sample.png");
                  }},
        ValidForm{"panel_scale_and_time", {"panel", "--scale=8", "-t", "80", "-o", "p.png"},
                  [](Command& c) {
                    // 8 is the upper end of the range --scale accepts, 1 to 8.
                    EXPECT_EQ(As<PanelCommand>(c).Scale(), 8);
                    EXPECT_EQ(As<PanelCommand>(c).Png().Time(), 80);
                    EXPECT_EQ(As<PanelCommand>(c).Png().Out(), "p.png");
                  }},
        ValidForm{"scene_save_file_then_options", {"scene", "save", "s.lts", "-q", "--map", "low=solid"},
                  [](Command& c) {
                    // The file is a positional argument. This case puts it before the options and
                    // the next one behind -q, which takes no value and so must not swallow the
                    // file's name.
                    EXPECT_EQ(As<SceneSaveCommand>(c).Path(), "s.lts");
                    EXPECT_TRUE(As<SceneSaveCommand>(c).Quiet());
                  }},
        ValidForm{"scene_save_options_then_file", {"scene", "save", "-q", "s.lts"},
                  [](Command& c) { EXPECT_EQ(As<SceneSaveCommand>(c).Path(), "s.lts"); }},
        ValidForm{"info_plugin_equals_and_json", {"info", "--plugin=x/lumatide.DLT", "--json"},
                  [](Command& c) {
                    // The path comes back exactly as written, capitals included; unlike a map's
                    // kind or a sample's object it is not folded to lower case.
                    EXPECT_EQ(As<InfoCommand>(c).PluginPath(), "x/lumatide.DLT");
                    EXPECT_TRUE(As<InfoCommand>(c).Json());
                  }},
        ValidForm{"info_plugin_space", {"info", "--plugin", "y.DLT"}, [](Command& c) {
                    EXPECT_EQ(As<InfoCommand>(c).PluginPath(), "y.DLT");
                    EXPECT_FALSE(As<InfoCommand>(c).Json());
                  }},
        ValidForm{"scene_info_json_before_the_file", {"scene", "info", "--json", "s.lts", "--plugin=p.DLT"},
                  [](Command& c) {
                    // As a flag, --json must leave the following word to FILE, and the option
                    // behind the file must still be read.
                    EXPECT_EQ(As<SceneInfoCommand>(c).Path(), "s.lts");
                    EXPECT_EQ(As<SceneInfoCommand>(c).PluginPath(), "p.DLT");
                    EXPECT_TRUE(As<SceneInfoCommand>(c).Json());
                  }},
        ValidForm{"help_of_a_command", {"help", "scene", "save"},
                  [](Command& c) { As<HelpCommand>(c); }},
        ValidForm{"version", {"--version"}, [](Command& c) { As<VersionCommand>(c); }}),
    CaseName());

// Before any work, animate checks that its frames' names can be formed: by the first and the
// last frame's, whose numbers are the longest, so that the longest range there is starts as
// soon as two frames do.
TEST(AnimateCheck, FormsNoMoreNamesForTheLongestRangeThanForTwoFrames) {
  // One count for each range of the loop below, the short range first; i moves along with the
  // ranges, so the array has to be as long as their list.
  std::size_t formed[2] = {};
  int i = 0;
  // 13421772 is the last frame the time line can hold at 30 frames a second. A second has 4800
  // ticks, so a frame has 160, and 13421772 * 160 = 2147483520 still fits below 2147483647, while
  // the next frame would start at 2147483680.
  for (const char* range : {"0..1", "0..13421772"}) {
    AllCommands cli;
    const CommandLine::Outcome outcome =
        cli.Parse({"animate", "--frames", range, "-o", "f_%d.png"});
    ASSERT_NE(outcome.command, nullptr) << outcome.err;
    // The count is read after parsing alone, without running the command, so it covers just the
    // names formed while the command line was checked.
    formed[i++] = As<AnimateCommand>(*outcome.command).Pattern().NamesFormed();
  }
  // Without this the comparison below would also pass if no name were formed for either range, 0
  // being equal to 0.
  EXPECT_GT(formed[0], 0u) << "no name was checked";
  EXPECT_EQ(formed[1], formed[0]);
}

// A command line that must be refused, with the exact message. The line is stored without its
// newline, which the test adds, so the text here can be compared with what a terminal shows.
struct UsageError {
  const char* name;
  std::vector<std::string> args;
  const char* line;  // the whole of stderr
};

// Prints the case's name in place of the struct's bytes, as the overload for ValidForm does.
void PrintTo(const UsageError& c, std::ostream* os) { *os << c.name; }

class UsageErrorTest : public ::testing::TestWithParam<UsageError> {};

// Compares the whole of stderr, so a second line, a missing newline or a changed word fails.
// Stdout has to stay empty, which keeps the message out of a file or pipe that takes the program's
// output.
TEST_P(UsageErrorTest, IsOneLineWithStatus2) {
  AllCommands cli;
  const CommandLine::Outcome outcome = cli.Parse(GetParam().args);
  // An EXPECT will do here, since the command is not dereferenced: even if the line is wrongly
  // accepted, the checks of status and text still run and show what came instead.
  EXPECT_EQ(outcome.command, nullptr);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, std::string(GetParam().line) + "\n");
}

// The limits are tested one step outside: size 0 and 16385 for 1 to 16384, or 447393s, which is
// 447393 * 4800 = 2147486400 ticks and just past the time line. Hints carry worked values:
// 204,51,178 divided by 255 gives 0.8,0.2,0.69803923, in hex #cc33b2. A bad value counts even
// where a later repeat would replace it, as in --width -4 --width 4. Messages name the long option
// though the short one was typed, so -s 0 is reported as --size.
INSTANTIATE_TEST_SUITE_P(
    Table, UsageErrorTest,
    ::testing::Values(
        UsageError{"unknown_command", {"paint"}, "lumatide-host: unknown command \"paint\" (see 'lumatide-host help')"},
        UsageError{"unknown_top_option", {"--colour"}, "lumatide-host: unknown option \"--colour\" (see 'lumatide-host help')"},
        UsageError{"no_command", {"--version=1"}, "lumatide-host: --version takes no value"},
        UsageError{"unknown_option", {"render", "--colour", "red"},
                   "lumatide-host render: unknown option \"--colour\" (see 'lumatide-host help render')"},
        UsageError{"unknown_option_with_value", {"render", "--colour=red"},
                   "lumatide-host render: unknown option \"--colour\" (see 'lumatide-host help render')"},
        UsageError{"unknown_option_shown_escaped", {"render", "--c\x1b[2J"},
                   "lumatide-host render: unknown option \"--c\\x1b[2J\" (see 'lumatide-host help render')"},
        UsageError{"option_of_another_command", {"animate", "--time", "160"},
                   "lumatide-host animate: unknown option \"--time\" (see 'lumatide-host help animate')"},
        UsageError{"stray_picture_is_meant_as_the_output", {"render", "picture.png"},
                   "lumatide-host render: unexpected argument \"picture.png\": did you mean -o picture.png? "
                   "(see 'lumatide-host help render')"},
        UsageError{"stray_argument", {"render", "picture"},
                   "lumatide-host render: unexpected argument \"picture\" (see 'lumatide-host help render')"},
        UsageError{"misspelt_command", {"rendr"},
                   "lumatide-host: unknown command \"rendr\": did you mean render? (see 'lumatide-host help')"},
        UsageError{"misspelt_subcommand", {"scene", "sav", "x.lts"},
                   "lumatide-host scene: unexpected argument \"sav\": did you mean save? (see 'lumatide-host help scene')"},
        UsageError{"misspelt_option", {"render", "--sise", "4"},
                   "lumatide-host render: unknown option \"--sise\": did you mean --size? (see 'lumatide-host help render')"},
        UsageError{"misspelt_option_with_value", {"render", "--chanel=mono"},
                   "lumatide-host render: unknown option \"--chanel\": did you mean --channel? (see 'lumatide-host help render')"},
        UsageError{"channel_named_as_other_programs_do", {"render", "--channel", "normal"},
                   "lumatide-host render: --channel: expected color, mono or bump, got \"normal\" (did you mean bump?)"},
        UsageError{"channel_height_is_mono", {"render", "--channel", "height"},
                   "lumatide-host render: --channel: expected color, mono or bump, got \"height\" (did you mean mono?)"},
        UsageError{"misspelt_value", {"render", "--compression", "zipp"},
                   "lumatide-host render: --compression: expected none, zip, zips, piz or dwaa, got \"zipp\" (did you mean zip?)"},
        UsageError{"misspelt_map_kind", {"render", "--map", "low=chekcer"},
                   "lumatide-host render: --map: expected SLOT=KIND, SLOT high or low, KIND checker, solid, "
                   "lumatide or none, got \"low=chekcer\" (did you mean checker?)"},
        UsageError{"color_in_0_to_255", {"render", "--set", "high=255,0,0"},
                   "lumatide-host render: --set: expected a color with channels from 0 to 1, got \"255,0,0\" in "
                   "\"high=255,0,0\" (for a color in 0-255 write 1,0,0 or #ff0000)"},
        UsageError{"color_key_in_0_to_255", {"render", "--key", "low@10f=204,51,178"},
                   "lumatide-host render: --key: expected a color with channels from 0 to 1, got \"204,51,178\" in "
                   "\"low@10f=204,51,178\" (for a color in 0-255 write 0.8,0.2,0.69803923 or #cc33b2)"},
        UsageError{"color_below_0", {"render", "--set", "high=0.5,-0.25,0"},
                   "lumatide-host render: --set: expected a color with channels from 0 to 1, got \"0.5,-0.25,0\" in "
                   "\"high=0.5,-0.25,0\""},
        UsageError{"missing_value", {"render", "--size"}, "lumatide-host render: --size needs a value"},
        UsageError{"missing_value_short", {"render", "-qs"}, "lumatide-host render: --size needs a value"},
        UsageError{"flag_with_value", {"render", "--quiet=yes"}, "lumatide-host render: --quiet takes no value"},
        UsageError{"width_not_a_number", {"render", "--width", "abc"},
                   "lumatide-host render: --width: expected a whole number from 1 to 16384, got \"abc\""},
        UsageError{"size_zero", {"render", "-s", "0"},
                   "lumatide-host render: --size: expected a whole number from 1 to 16384, got \"0\""},
        UsageError{"size_too_large", {"animate", "--size=16385"},
                   "lumatide-host animate: --size: expected a whole number from 1 to 16384, got \"16385\""},
        UsageError{"height_with_unit", {"render", "--height", "12px"},
                   "lumatide-host render: --height: expected a whole number from 1 to 16384, got \"12px\""},
        UsageError{"an_earlier_bad_value_counts", {"render", "--width", "-4", "--width", "4"},
                   "lumatide-host render: --width: expected a whole number from 1 to 16384, got \"-4\""},
        UsageError{"threads_zero", {"render", "-j", "0"},
                   "lumatide-host render: --threads: expected a whole number from 1 to 1024, got \"0\""},
        UsageError{"png_level_too_high", {"animate", "--png-level", "10"},
                   "lumatide-host animate: --png-level: expected a whole number from 0 to 9, got \"10\""},
        UsageError{"zip_level_zero", {"render", "-o", "x.exr", "--zip-level", "0"},
                   "lumatide-host render: --zip-level: expected a whole number from 1 to 9, got \"0\""},
        UsageError{"preview_size_too_large", {"preview", "--size", "65536"},
                   "lumatide-host preview: --size: expected a whole number from 1 to 65535, got \"65536\""},
        UsageError{"edit_port_too_large", {"edit", "--port", "65536"},
                   "lumatide-host edit: --port: expected a whole number from 0 to 65535, got \"65536\""},
        UsageError{"panel_scale_not_whole", {"panel", "--scale", "1.5"},
                   "lumatide-host panel: --scale: expected a whole number from 1 to 8, got \"1.5\""},
        UsageError{"time_not_whole", {"render", "-t", "1.5"},
                   "lumatide-host render: --time: expected a time: whole ticks T, frames Nf or seconds Xs "
                   "(1600, 10f, 0.5s), got \"1.5\""},
        UsageError{"time_out_of_range", {"render", "--time=2147483648"},
                   "lumatide-host render: --time: \"2147483648\" lies beyond the time line (ticks "
                   "-2147483648 to 2147483647)"},
        UsageError{"seconds_out_of_range", {"render", "--time=447393s"},
                   "lumatide-host render: --time: \"447393s\" lies beyond the time line (ticks "
                   "-2147483648 to 2147483647)"},
        UsageError{"frame_beyond_time_at_its_rate", {"render", "--frame", "2000000", "--fps", "4"},
                   "lumatide-host render: --frame: frame 2000000 at 4 frames a second lies beyond the "
                   "time line (ticks -2147483648 to 2147483647)"},
        UsageError{"time_and_frame", {"render", "--frame", "3", "-t", "480"},
                   "lumatide-host render: --time and --frame both set the time to render: give one"},
        UsageError{"fps_not_dividing_a_second", {"render", "--fps", "29"},
                   "lumatide-host render: --fps: expected a whole number of frames a second that divides "
                   "4800 (24, 25, 30, 60, ...), got \"29\""},
        UsageError{"size_with_width", {"render", "-s", "64", "--width", "32"},
                   "lumatide-host render: --size and --width both set the width: drop --size and give --height 64"},
        UsageError{"size_with_height", {"animate", "--height=32", "--size=64"},
                   "lumatide-host animate: --size and --height both set the height: drop --size and give --width 64"},
        UsageError{"size_with_both", {"render", "--width", "1", "--height", "2", "-s", "3"},
                   "lumatide-host render: --size, --width and --height all set the picture's sides: drop --size"},
        UsageError{"image_extension", {"render", "-o", "picture.jpg"},
                   "lumatide-host render: --out: expected a file name ending in .png or .exr, got \"picture.jpg\""},
        UsageError{"preview_not_png", {"preview", "-o", "preview.exr"},
                   "lumatide-host preview: --out: expected a file name ending in .png, got \"preview.exr\""},
        UsageError{"pattern_without_number", {"animate", "-o", "frame.png"},
                   "lumatide-host animate: --out: expected a file name with one frame number (%d, or %0Nd "
                   "for N digits; %% for a percent sign) ending in .png or .exr, got \"frame.png\""},
        UsageError{"pattern_extension", {"animate", "-o", "f_%03d.tif"},
                   "lumatide-host animate: --out: expected a file name with one frame number (%d, or %0Nd "
                   "for N digits; %% for a percent sign) ending in .png or .exr, got \"f_%03d.tif\""},
        UsageError{"frames_backwards", {"animate", "--frames", "9..3"},
                   "lumatide-host animate: --frames: expected a frame range A..B with A not after B, got \"9..3\""},
        UsageError{"frames_beyond_time", {"animate", "--frames", "0..13421773"},
                   "lumatide-host animate: --frames: frame 13421773 at 30 frames a second lies beyond the "
                   "time line (ticks -2147483648 to 2147483647)"},
        UsageError{"set_without_value", {"render", "--set", "ux-phase"},
                   "lumatide-host render: --set: expected NAME=VALUE, VALUE a number, a color R,G,B or a "
                   "hex color #RRGGBB, got \"ux-phase\""},
        UsageError{"set_malformed_number", {"render", "--set", "ux-phase=1.5x"},
                   "lumatide-host render: --set: expected a number, a color R,G,B or a hex color #RRGGBB, "
                   "got \"1.5x\" in \"ux-phase=1.5x\""},
        UsageError{"set_not_finite", {"render", "--set", "ux-iter=inf"},
                   "lumatide-host render: --set: expected a number, a color R,G,B or a hex color #RRGGBB, "
                   "got \"inf\" in \"ux-iter=inf\""},
        UsageError{"set_color_of_two", {"render", "--set=high=1,2"},
                   "lumatide-host render: --set: expected a number, a color R,G,B or a hex color #RRGGBB, "
                   "got \"1,2\" in \"high=1,2\""},
        UsageError{"hex_of_five_digits", {"render", "--set", "high=#12345"},
                   "lumatide-host render: --set: expected a hex color #RGB or #RRGGBB, got \"#12345\" in \"high=#12345\""},
        UsageError{"hex_not_hex", {"render", "--set", "low=#ggg"},
                   "lumatide-host render: --set: expected a hex color #RGB or #RRGGBB, got \"#ggg\" in \"low=#ggg\""},
        UsageError{"hex_with_alpha", {"render", "--key", "low@0=#ff8000ff"},
                   "lumatide-host render: --key: expected a hex color #RGB or #RRGGBB, got \"#ff8000ff\" in "
                   "\"low@0=#ff8000ff\""},
        UsageError{"hex_bare", {"render", "--set", "low=#"},
                   "lumatide-host render: --set: expected a hex color #RGB or #RRGGBB, got \"#\" in \"low=#\""},
        UsageError{"key_without_time", {"render", "--key", "ux-phase=1"},
                   "lumatide-host render: --key: expected NAME@TIME=VALUE, TIME in ticks T, frames Nf or "
                   "seconds Xs, VALUE a number, a color R,G,B or a hex color #RRGGBB, got \"ux-phase=1\""},
        UsageError{"key_time_not_a_time", {"render", "--key", "ux-phase@soon=1"},
                   "lumatide-host render: --key: expected a time: whole ticks T, frames Nf or seconds Xs "
                   "(1600, 10f, 0.5s), got \"soon\" in \"ux-phase@soon=1\""},
        UsageError{"key_frame_beyond_time", {"animate", "--key", "ux-phase@13421773f=1"},
                   "lumatide-host animate: --key ux-phase@13421773f: \"13421773f\" lies beyond the time "
                   "line (ticks -2147483648 to 2147483647)"},
        UsageError{"map_unknown_slot", {"render", "--map", "middle=checker"},
                   "lumatide-host render: --map: expected SLOT=KIND, SLOT high or low, KIND checker, solid, "
                   "lumatide or none, got \"middle=checker\""},
        UsageError{"map_unknown_kind", {"scene", "save", "x.lts", "--map", "low=marble"},
                   "lumatide-host scene save: --map: expected SLOT=KIND, SLOT high or low, KIND checker, "
                   "solid, lumatide or none, got \"low=marble\""},
        UsageError{"plugin_empty", {"info", "--plugin="}, "lumatide-host info: --plugin needs a value"},
        UsageError{"json_with_a_value", {"info", "--json=yes"}, "lumatide-host info: --json takes no value"},
        UsageError{"json_on_render", {"render", "--json"},
                   "lumatide-host render: unknown option \"--json\" (see 'lumatide-host help render')"},
        UsageError{"font_empty", {"panel", "--font", ""},
                   "lumatide-host panel: --font: expected a font file, got \"\""},
        UsageError{"scene_without_command", {"scene"},
                   "lumatide-host scene: expected a command after 'scene': save or info"},
        UsageError{"scene_save_to_a_picture_name", {"scene", "save", "x.PNG"},
                   "lumatide-host scene save: FILE \"x.PNG\" names a picture, not a scene (did you mean "
                   "\"x.lts\"? 'render -o' writes pictures)"},
        UsageError{"scene_save_without_file", {"scene", "save", "-q"},
                   "lumatide-host scene save: FILE missing: name the scene file to write"},
        UsageError{"scene_info_with_two_files", {"scene", "info", "a.lts", "b.lts"},
                   "lumatide-host scene info: unexpected argument \"b.lts\" (see 'lumatide-host help scene info')"},
        UsageError{"help_of_no_command", {"help", "paint"},
                   "lumatide-host help: unknown command \"paint\" (see 'lumatide-host help')"},
        UsageError{"version_on_a_command", {"render", "--version"},
                   "lumatide-host render: unknown option \"--version\" (see 'lumatide-host help render')"}),
    CaseName());

// Kept out of the table because the answer is the whole help text and not one line. It goes to
// stderr with status 2, whereas help that was asked for goes to stdout with status 0.
TEST(CommandLine, NoArgumentsGiveTheTopHelpOnStderrAndStatus2) {
  AllCommands cli;
  const CommandLine::Outcome outcome = cli.Parse({});
  EXPECT_EQ(outcome.command, nullptr);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  // Looks for the usage line anywhere in the text, so that the wording around it can change
  // without touching this test.
  EXPECT_NE(outcome.err.find("Usage: lumatide-host COMMAND [OPTIONS]"), std::string::npos);
}

// #ff8000 in sRGB: 1, 0.2158605 (128 / 255 through the sRGB curve), 0 in linear.
TEST(HexColor, IsSrgbReadAsLinear) {
  // Both spellings have to give the same color, as hex digits are read in either case.
  for (const char* hex : {"#ff8000", "#FF8000"}) {
    AllCommands cli;
    const CommandLine::Outcome outcome = cli.Parse({"render", "--set", std::string("high=") + hex});
    ASSERT_NE(outcome.command, nullptr) << outcome.err;
    // The at(0) throws on an empty list, which googletest reports as a failure, where [0] would be
    // undefined behavior. The reference points into the command, so the outcome has to live as
    // long as it is used.
    const ParameterEdit& set = As<RenderCommand>(*outcome.command).Texture().Sets().at(0);
    // Stops here unless three values were set, so that the channel checks below do not look at
    // entries the edit never filled.
    ASSERT_EQ(set.count, 3) << hex;
    EXPECT_NEAR(set.values[0], 1.0, 1e-6);
    // The middle channel is the one that proves the conversion, since 0 and 1 are the same in sRGB
    // and in linear. Left unconverted, 0x80 would give 128 / 255 = 0.502. The tolerance leaves
    // room for float rounding.
    EXPECT_NEAR(set.values[1], 0.2158605, 1e-6);
    EXPECT_NEAR(set.values[2], 0.0, 1e-6);
  }
  // #f80 is #ff8800: 0x88 = 136 gives 0.2462014.
  AllCommands cli;
  // Takes the short form through --key, so the three-digit spelling and the key's value are both
  // shown to pass through the same curve. Each digit is doubled: f, 8, 0 become ff, 88, 00.
  const CommandLine::Outcome outcome = cli.Parse({"render", "--key", "low@0=#f80"});
  ASSERT_NE(outcome.command, nullptr) << outcome.err;
  const ParameterEdit& key = As<RenderCommand>(*outcome.command).Texture().Keys().at(0);
  EXPECT_NEAR(key.values[0], 1.0, 1e-6);
  EXPECT_NEAR(key.values[1], 0.2462014, 1e-6);
  EXPECT_NEAR(key.values[2], 0.0, 1e-6);
}

// Splits an example line as a shell would: words apart at spaces, '...' quoted.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  // The flag any records that a word has begun, even if it has no characters yet. That is how ''
  // yields an empty word while several spaces in a row yield none. For example, a  'b c'd ''
  // splits into three words: a, then b cd, then an empty one.
  bool quoted = false, any = false;
  for (const char c : line) {
    // The quote itself is dropped and does not end the word, so quoted and bare text that touch
    // stay together. Double quotes and backslashes have no special meaning here and are kept as
    // ordinary characters.
    if (c == '\'') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  // The last word has no space behind it to push it, so it is added here. A quote left open ends
  // with the line, and its text is kept.
  if (any) words.push_back(word);
  return words;
}

// Every command's help: its purpose first, then usage, its option groups in order, and
// examples that parse as written.
TEST(Help, StartsFromThePurposeAndItsExamplesParse) {
  // Serves as the source of the command list and help data for the whole loop; the command lines
  // themselves are parsed by separate instances, so that no parse leaves values behind in this
  // one.
  AllCommands reference;
  for (const CLI::App* app : reference.Commands()) {
    const std::string name = CommandName(*app);
    SCOPED_TRACE(name);
    // A name can have two words, such as scene save, and the parser expects them as separate
    // arguments.
    std::vector<std::string> args = Words(name);
    args.push_back("--help");
    AllCommands cli;
    const CommandLine::Outcome help = cli.Parse(args);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    const CommandHelp& about = reference.HelpOf(*app);
    // rfind with position 0 tries just the start of the text, so the result is 0 exactly when the
    // help begins with the purpose.
    EXPECT_EQ(help.out.rfind(about.purpose, 0), 0u) << help.out;
    const auto usage = help.out.find("\nUsage: lumatide-host " + name);
    EXPECT_NE(usage, std::string::npos) << help.out;
    // Holds the position of the last heading found, beginning with the usage line. If that line
    // was missing, this is npos, no position is greater, and the order checks fail as well.
    std::size_t last = usage;
    for (const char* group : {"\nOutput:\n", "\nTexture:\n", "\nTime:\n", "\nPerformance:\n",
                              "\nHelp:\n", "\nExamples:\n"}) {
      const auto at = help.out.find(group);
      // A command need not have each group, so an absent one is skipped and the order is checked
      // among those present.
      if (at == std::string::npos) continue;
      EXPECT_GT(at, last) << group << " out of order";
      last = at;
    }
    // Needed because the loop above passes over a missing heading without a failure; the examples
    // and the -h entry are required of each command.
    EXPECT_NE(help.out.find("\nExamples:\n"), std::string::npos);
    EXPECT_NE(help.out.find("  -h, --help "), std::string::npos);
    for (const CommandHelp::Example& example : about.examples) {
      AllCommands parser;
      // The example lines leave out the program's name, so their words go to the parser as they
      // are. They are parsed but not run, which means the files they mention need not exist.
      const CommandLine::Outcome parsed = parser.Parse(Words(example.line));
      EXPECT_NE(parsed.command, nullptr) << example.line << ": " << parsed.err;
    }
    // 'help COMMAND' says the same.
    AllCommands other;
    const CommandLine::Outcome asked = other.Parse(Words("help " + name));
    // Comes before the capture of stdout is opened. Returning with a capture still open would
    // break the next one, as googletest allows one at a time; between opening and collecting it
    // there are therefore just EXPECTs.
    ASSERT_NE(asked.command, nullptr) << asked.err;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(asked.command->Run(), 0);
    // Compares the full text, so the two ways of asking for help cannot drift apart by even a
    // space.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), help.out);
  }
}

// The README's lumatide-host commands: each line of its code blocks that runs the program (with
// its continued lines, up to a pipe or the next command), and each `lumatide-host ...` span of
// its text, after the program's name.
struct ReadmeCommands {
  // Both lists hold what follows the program's name, ready for Words or for a comparison with a
  // usage line.
  std::vector<std::string> lines;  // commands as a user types them
  std::vector<std::string> synopses;  // forms with placeholders: "edit [SCENE]"
  std::set<std::string> options;  // every --option of its text's spans
};

ReadmeCommands ReadReadme() {
  // The path comes from a macro that must be defined when this is compiled. If the file cannot be
  // opened, the text stays empty and no command is found, which the test notices by its check that
  // lines is not empty.
  std::ifstream in(LUMATIDE_README);
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  ReadmeCommands found;
  const std::string program = "lumatide-host ";
  // Sorts one piece of code into found, or drops it. It takes the line by value because it cuts it
  // down step by step; span tells text spans from code blocks, which matters for forms with
  // placeholders.
  const auto take = [&found, &program](std::string line, bool span) {
    // Where a marker is absent, find gives npos and substr keeps the whole line. Each marker
    // includes its leading space, so high=#fff survives while a trailing comment goes. For
    // example, build/lumatide-host render -s 8 | head becomes render -s 8 after the program's name
    // is cut off below.
    for (const char* end : {" |", " &&", " #"}) line = line.substr(0, line.find(end));
    const std::size_t at = line.find(program);
    // Not the program where a variable names it for another (LUMATIDE_HOST=... npx ...).
    if (at == std::string::npos || line.find("LUMATIDE_HOST=") != std::string::npos) return;
    line = line.substr(at + program.size());
    const std::string first = line.substr(0, line.find(' '));
    if (first.empty() || first.back() == ':') return;  // a line the program printed
    // A placeholder is a word that starts with at least two capitals and ends with them, at the
    // start or after a space or an opening bracket. So edit [SCENE] and --set NAME=VALUE are
    // synopses, while -o b.PNG is not, since its capitals follow a dot.
    const bool placeholder = std::regex_search(line, std::regex(R"((^|[ \[])[A-Z]{2,}\b)"));
    // A placeholder form in a code block lands in neither list: it cannot be parsed as a command,
    // and synopses are collected from the text's spans alone.
    if (placeholder && span) found.synopses.push_back(line);
    if (!placeholder) found.lines.push_back(line);
  };
  // Code blocks: lines indented by four spaces; a trailing backslash continues the line.
  std::istringstream lines(readme);
  std::string line, joined;
  while (std::getline(lines, line)) {
    if (line.rfind("    ", 0) != 0) continue;
    // Adds to what earlier continued lines left in joined. The spaces that pile up at a join do no
    // harm, because Words drops empty stretches between words.
    joined += line.substr(4);
    if (!joined.empty() && joined.back() == '\\') {
      joined.pop_back();
      continue;
    }
    // A leading "$ " is a shell prompt and not part of the command, so its two characters are
    // skipped.
    const std::size_t prompt = joined.rfind("$ ", 0) == 0 ? 2 : 0;
    take(joined.substr(prompt), false);
    joined.clear();
  }
  // Spans of its text; those of other programs (cmake, the scripts, benchmarks) name their
  // own options.
  const std::regex span("`([^`\n]+)`");
  // The iterators refer to the string and the regex without copying them, so both must be named
  // objects that outlive the loop. The same holds for code and option in the inner loop.
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), span); it != std::sregex_iterator(); ++it) {
    const std::string code = (*it)[1];
    if (code.rfind(program, 0) == 0) take(code, true);
    const std::string head = code.substr(0, code.find(' '));
    // Options are collected from spans that start with the program's name or are themselves an
    // option, such as --size 64. The head is the whole span when it has no space.
    if (head != "lumatide-host" && head.rfind("--", 0) != 0) continue;
    // The option has to follow a space, an opening bracket or the start, and its name ends at the
    // first character that cannot belong to it: --size=64 gives --size. The second group leaves
    // out the character in front.
    const std::regex option(R"((^|[ \[])(--[a-z][a-z0-9_-]*))");
    for (auto o = std::sregex_iterator(code.begin(), code.end(), option); o != std::sregex_iterator(); ++o) {
      found.options.insert((*o)[2]);
    }
  }
  return found;
}

// The README and the program agree: every command it shows parses, every synopsis is the
// program's own usage, every option it names is one.
TEST(Readme, EveryCommandItShowsParsesAndEveryOptionItNamesExists) {
  const ReadmeCommands readme = ReadReadme();
  // Guards against a pass with nothing tested, if the README could not be read or its layout no
  // longer matched the search for commands.
  ASSERT_FALSE(readme.lines.empty());
  for (const std::string& line : readme.lines) {
    AllCommands cli;
    const CommandLine::Outcome parsed = cli.Parse(Words(line));
    EXPECT_EQ(parsed.status, 0) << line << ": " << parsed.err;
    EXPECT_TRUE(parsed.command || !parsed.out.empty()) << line;  // a command, or help
  }
  AllCommands reference;
  std::vector<std::string> usages;
  // The set starts with --version because it belongs to the top level, and the loop below goes
  // through the options of the commands only.
  std::set<std::string> options = {"--version"};
  for (const CLI::App* app : reference.Commands()) {
    for (const std::string& usage : UsageLines(*app)) usages.push_back(usage);
    for (const CLI::Option* o : app->get_options()) {
      // The library keeps long names without their dashes, so they are put back to match the
      // spelling in the README. An option with several long names counts under each of them.
      for (const std::string& name : o->get_lnames()) options.insert("--" + name);
    }
  }
  // The top level has usage lines of its own, which the loop over the commands does not reach.
  for (const std::string& usage : UsageLines(reference.Root())) usages.push_back(usage);
  for (const std::string& synopsis : readme.synopses) {
    const bool known = std::any_of(usages.begin(), usages.end(), [&](const std::string& u) {
      // Tests for a prefix, so the README may stop before the end of a usage line, but it may not
      // reorder or reword what it shows.
      return u.rfind("lumatide-host " + synopsis, 0) == 0;
    });
    EXPECT_TRUE(known) << "the README shows 'lumatide-host " << synopsis << "', which no usage line is";
  }
  // The forms of any option, and options of the other programs the README runs.
  const std::set<std::string> others = {"--opt", "--check", "--benchmark_repetitions",
                                        "--benchmark_report_aggregates_only"};
  for (const std::string& option : readme.options) {
    // The message names the option, as the set no longer knows where in the README it was found.
    EXPECT_TRUE(options.count(option) || others.count(option)) << "the README names " << option;
  }
}

TEST(Help, TopLevelListsEveryCommandByTask) {
  AllCommands cli;
  const CommandLine::Outcome help = cli.Parse({"-h"});
  EXPECT_EQ(help.status, 0);
  // Some entries join a heading with the first command under it, which ties that command to its
  // task. The others are looked for anywhere in the text, so their order is not checked. The wide
  // indent before --version is the column left free where an option has no short form.
  for (const char* line : {"\nMake pictures:\n  render ", "  animate ", "  preview ", "  sample ", "  panel ",
                           "\nScenes:\n  scene save ", "  scene info ", "\nDescribe:\n  info ",
                           "  help ", "      --version "}) {
    EXPECT_NE(help.out.find(line), std::string::npos) << line << "\nin:\n" << help.out;
  }
}
}  // namespace
