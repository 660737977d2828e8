// The manual page made from the command-line definitions: groff reads it without a warning,
// and it gives every command with its usage and every option it takes.
#include <gtest/gtest.h>

#include <string>

#include "app/cli/command_line.h"
#include "app/commands/all_commands.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

using namespace lumatide_host;

namespace {
TEST(ManualPage, ReadsCleanlyAndGivesEveryCommandAndOption) {
  TempFolder folder;
  const ProcessRun run = RunProgram({GROFF_PATH, "-man", "-Tutf8", "-ww", "-P-cbou", "-rLL=1000n", LUMATIDE_MAN_PAGE}, folder.Path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");  // -ww: every warning
  // Plain text (-P-cbou: no bold or underline) in lines long enough to hold every paragraph.
  const std::string& page = run.out;
  EXPECT_NE(page.find("lumatide-host COMMAND [OPTIONS]"), std::string::npos) << page;
  EXPECT_NE(page.find("LUMATIDE_PLUGIN"), std::string::npos);
  const AllCommands cli;
  for (const CLI::App* app : cli.Commands()) {
    SCOPED_TRACE(CommandName(*app));
    EXPECT_NE(page.find(UsageLines(*app).front()), std::string::npos);
    EXPECT_NE(page.find(cli.HelpOf(*app).purpose), std::string::npos);
    for (const CLI::Option* o : app->get_options([](const CLI::Option* o) { return o->nonpositional(); })) {
      EXPECT_NE(page.find("--" + o->get_lnames().front()), std::string::npos) << o->get_name();
    }
  }
}
}  // namespace
