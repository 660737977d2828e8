/*
 * Keeps the scene path, the plug-in path and the output choice that Define binds, for Check and
 * Run to use and for the accessors to show.
 */
#pragma once
// lumatide-host scene info: what a scene file holds.
#include <string>

#include "app/cli/command.h"

namespace lumatide_host {

class SceneInfoCommand : public Command {
 public:
  const CommandHelp& Help() const override;
  void Define(CLI::App& app) override;
  std::string Check() const override;
  int Run() override;

  const std::string& Path() const { return path; }
  const std::string& PluginPath() const { return pluginPath; }
  bool Json() const { return json; }

 private:
  std::string path;
  std::string pluginPath;
  bool json = false;
};

}  // namespace lumatide_host
