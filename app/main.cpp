// lumatide-host: loads the Lumatide plug-in the way the host application does and renders,
// previews, saves, loads and checks its textures.
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/commands/all_commands.h"
#include "app/cli/process_exit.h"
#include "standin/files/signal_cleanup.h"

int main(int argc, char** argv) {
  standin::SignalCleanup::Install();
  return lumatide_host::RunToExit(
      [&] {
        lumatide_host::AllCommands cli;
        const lumatide_host::CommandLine::Outcome outcome =
            cli.Parse(std::vector<std::string>(argv + 1, argv + argc));
        if (outcome.command) return outcome.command->Run();
        std::fputs(outcome.out.c_str(), stdout);
        std::fputs(outcome.err.c_str(), stderr);
        return outcome.status;
      },
      stdout, stderr);
}
