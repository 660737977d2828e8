#pragma once
// lumatide-host preview: the picture a viewport shows of the texture, as a 16-bit PNG.
#include "app/cli/command.h"
#include "app/options/options.h"
#include "app/commands/png_command.h"

namespace lumatide_host {

class PreviewCommand : public Command {
 public:
  const CommandHelp& Help() const override;
  void Define(CLI::App& app) override;
  int Run() override;

  int Size() const { return size; }
  const PngCommand& Png() const { return command; }

 private:
  PngCommand command{"preview", options::OUT_PREVIEW};
  int size = 0;
};

}  // namespace lumatide_host
