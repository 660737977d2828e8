// lumatide-host.exe's command line as this build has it: the commands it lacks are named as
// such, and its help promises only what it writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli/exit_status.h"
#include "app/commands/all_commands.h"
#include "support/case_name.h"

using namespace lumatide_host;

namespace {
// One command line, already split into arguments, and a fragment its error text must contain. The
// fragment is matched with find, so the words around it may change.
struct Absent {
  const char* name;
  std::vector<std::string> args;
  const char* says;
};
// GoogleTest finds this overload by the parameter's type and shows the name in failures instead of
// the struct's raw bytes.
void PrintTo(const Absent& c, std::ostream* os) { *os << c.name; }

class WindowsCommandLine : public ::testing::TestWithParam<Absent> {};

TEST_P(WindowsCommandLine, NamesACommandOfOtherBuildsAsNotInThisOne) {
  AllCommands cli;
  const CommandLine::Outcome o = cli.Parse(GetParam().args);
  EXPECT_EQ(o.status, EXIT_USAGE);
  EXPECT_NE(o.err.find(GetParam().says), std::string::npos) << o.err;
  // The general complaint about a misspelled command must not appear as well: the user typed a
  // real name.
  EXPECT_EQ(o.err.find("unknown command"), std::string::npos) << o.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowsCommandLine,
    ::testing::Values(Absent{"panel", {"panel"}, "'panel' is not in this build: it draws the panel"},
                      Absent{"edit", {"edit", "--no-browser"}, "'edit' is not in this build: it serves"}),
    CaseName());

TEST(WindowsHelp, PromisesPngAloneAndShowsNoOpenExrExample) {
  // The first list spells out its type because the loop's element type is deduced from it; a bare
  // {"render", "--help"} has none.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"render", "--help"}}) {
    AllCommands cli;
    const CommandLine::Outcome o = cli.Parse(args);
    EXPECT_EQ(o.status, 0) << args[0];
    EXPECT_EQ(o.out.find("OpenEXR image"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find(".exr"), std::string::npos) << o.out;
  }
  AllCommands cli;
  // The wording that must be there: the absence checks above would also pass on an empty help
  // text.
  EXPECT_NE(cli.Parse({"render", "--help"}).out.find("to a PNG image (this build writes no OpenEXR)"),
            std::string::npos);
}
}  // namespace
