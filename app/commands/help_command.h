#pragma once
// lumatide-host help [COMMAND]: the help of the program or of one command.
#include <string>
#include <vector>

#include "app/cli/command.h"

namespace lumatide_host {

class CommandLine;

class HelpCommand : public Command {
 public:
  explicit HelpCommand(const CommandLine& cli) : cli(cli) {}
  const CommandHelp& Help() const override;
  void Define(CLI::App& app) override;
  std::string Check() const override;
  int Run() override;

 private:
  const CommandLine& cli;
  std::vector<std::string> topic;
};

}  // namespace lumatide_host
