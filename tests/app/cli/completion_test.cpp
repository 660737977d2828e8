// The bash completion made from the command-line definitions, run in bash as a shell would
// call it: commands, each command's options, file names where a file is taken, scene files
// where a scene is, the words of an option that takes one of a few.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/commands/all_commands.h"
#include "support/case_name.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

using namespace lumatide_host;

namespace {
struct CompletionCase {
  const char* name;
  std::vector<std::string> words;  // the command line so far; the last one is being completed
  std::vector<std::string> offered;
};

void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.name; }

// What the completion offers for words, in a folder holding picture.png and sea.lts. bash
// is given the line up to the cursor, as it gives a completion function, and calls the
// function the script bound to lumatide-host with complete.
std::vector<std::string> Offered(const std::vector<std::string>& words) {
  TempFolder folder;
  std::ofstream(folder / "picture.png") << "x";
  std::ofstream(folder / "sea.lts") << "x";
  std::string typed;
  for (const std::string& w : words) typed += (typed.empty() ? "" : " ") + w;
  std::vector<std::string> argv = {
      "/bin/bash", "-c",
      "source \"$1\" || exit 3; "
      "f=$(complete -p lumatide-host | sed -n 's/.* -F \\([^ ]*\\) .*/\\1/p'); [[ -n $f ]] || exit 4; "
      "COMP_LINE=$2; COMP_POINT=${#COMP_LINE}; read -ra COMP_WORDS <<< \"$COMP_LINE\"; "
      "COMP_CWORD=${#COMP_WORDS[@]}; \"$f\"; printf '%s\\n' \"${COMPREPLY[@]}\"",
      "bash", LUMATIDE_COMPLETION, typed};
  const ProcessRun run = RunProgram(argv, folder.Path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<std::string> offered;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) offered.push_back(line);
  }
  std::sort(offered.begin(), offered.end());
  return offered;
}

class CompletionTest : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(CompletionTest, OffersWhatTheCommandTakes) {
  std::vector<std::string> expected = GetParam().offered;
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> words = {"lumatide-host"};
  words.insert(words.end(), GetParam().words.begin(), GetParam().words.end());
  EXPECT_EQ(Offered(words), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompletionTest,
    ::testing::Values(
        CompletionCase{"commands",
                       {""},
                       {"render", "animate", "preview", "sample", "panel", "edit", "scene", "info", "validate", "help"}},
        CompletionCase{"a_command_begun", {"sc"}, {"scene"}},
        CompletionCase{"top_options", {"--"}, {"--help", "--version"}},
        CompletionCase{"scene_commands", {"scene", ""}, {"save", "info"}},
        CompletionCase{"render_options_begun", {"render", "--s"},
                       {"--size", "--scene", "--set", "--seamless", "--srgb"}},
        CompletionCase{"file_after_out", {"render", "-o", "pic"}, {"picture.png"}},
        CompletionCase{"scene_files_after_an_option_value", {"render", "--size", "64", "--scene", ""},
                       {"sea.lts"}},
        CompletionCase{"nothing_to_guess_for_a_number", {"render", "--size", ""}, {}},
        CompletionCase{"scene_file_argument", {"scene", "info", "s"}, {"sea.lts"}},
        CompletionCase{"json_on_scene_info", {"scene", "info", "sea.lts", "--j"}, {"--json"}},
        CompletionCase{"help_takes_commands", {"help", "p"}, {"preview", "panel"}},
        // A flag takes no value: options follow it.
        CompletionCase{"after_quiet", {"render", "-q", "--ch"}, {"--channel"}},
        CompletionCase{"after_srgb", {"render", "--srgb", "--ch"}, {"--channel"}},
        CompletionCase{"after_seamless", {"render", "--seamless", "--se"}, {"--set", "--seamless"}},
        CompletionCase{"edit_takes_scene_files", {"edit", ""}, {"sea.lts"}},
        CompletionCase{"validate_takes_files", {"validate", "p"}, {"picture.png"}},
        // The words of an option that takes one of a few.
        CompletionCase{"channel", {"render", "--channel", ""}, {"color", "mono", "bump"}},
        CompletionCase{"compression_begun", {"render", "--compression", "z"}, {"zip", "zips"}},
        CompletionCase{"map_slot_begun", {"render", "--map", "l"},
                       {"low=checker", "low=solid", "low=lumatide", "low=none"}},
        // bash replaces what follows the "=" alone.
        CompletionCase{"map_kind_after_its_slot", {"scene", "save", "--map", "high=ch"}, {"checker"}},
        CompletionCase{"normal_y", {"render", "--normal-y", ""}, {"up", "down"}},
        CompletionCase{"depth_of_animate", {"animate", "--depth", ""}, {"8", "16"}}),
    CaseName());

// After a dash, every command offers exactly its options, short and long, as defined.
TEST(Completion, OffersEveryOptionOfEachCommand) {
  AllCommands cli;
  for (const CLI::App* app : cli.Commands()) {
    SCOPED_TRACE(CommandName(*app));
    std::vector<std::string> expected;
    for (const CLI::Option* o : app->get_options([](const CLI::Option* o) { return o->nonpositional(); })) {
      for (const std::string& s : o->get_snames()) expected.push_back("-" + s);
      for (const std::string& l : o->get_lnames()) expected.push_back("--" + l);
    }
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> words = {"lumatide-host"};
    std::istringstream name(CommandName(*app));
    for (std::string w; name >> w;) words.push_back(w);
    words.push_back("-");
    EXPECT_EQ(Offered(words), expected);
  }
}
}  // namespace
