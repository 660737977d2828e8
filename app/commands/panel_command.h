#pragma once
// lumatide-host panel: the texture's editing panel, drawn as the material editor shows it.
#include <string>

#include "app/cli/command.h"
#include "app/options/options.h"
#include "app/commands/png_command.h"

namespace lumatide_host {

class PanelCommand : public Command {
 public:
  const CommandHelp& Help() const override;
  void Define(CLI::App& app) override;
  int Run() override;

  int Scale() const { return scale; }
  const std::string& FontPath() const { return fontPath; }
  const PngCommand& Png() const { return command; }

 private:
  PngCommand command{"panel", options::OUT_PANEL};
  std::string fontPath;
  int scale = 0;
};

}  // namespace lumatide_host
