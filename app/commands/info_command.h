#pragma once
// lumatide-host info: what the plug-in library offers, and its texture's parameters.
#include <string>

#include "app/cli/command.h"

namespace lumatide_host {

class InfoCommand : public Command {
 public:
  const CommandHelp& Help() const override;
  void Define(CLI::App& app) override;
  int Run() override;

  const std::string& PluginPath() const { return pluginPath; }
  bool Json() const { return json; }

 private:
  std::string pluginPath;
  bool json = false;
};

}  // namespace lumatide_host
