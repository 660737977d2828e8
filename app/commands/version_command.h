#pragma once
// lumatide-host --version: this program's version and that of the plug-in it finds.
#include "app/cli/command.h"

namespace lumatide_host {

class VersionCommand : public Command {
 public:
  const CommandHelp& Help() const override;
  void Define(CLI::App&) override {}
  int Run() override;
};

}  // namespace lumatide_host
