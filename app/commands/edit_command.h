#pragma once
// lumatide-host edit: the texture's panel, live in a browser, served from 127.0.0.1.
#include <string>

#include "app/cli/command.h"

namespace lumatide_host {

class EditCommand : public Command {
 public:
  const CommandHelp& Help() const override;
  void Define(CLI::App& app) override;
  int Run() override;

 private:
  std::string scenePath;
  std::string pluginPath;
  int port = 0;
  bool noBrowser = false;
  int threads = 1;  // set from the option's default
};

}  // namespace lumatide_host
