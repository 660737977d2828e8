#pragma once
// lumatide-host sample: the texture on the material editor's lit sample object, as a PNG.
#include "app/cli/command.h"
#include "app/commands/png_command.h"
#include "app/options/options.h"
#include "standin/sample/sample_renderer.h"

namespace lumatide_host {

class SampleCommand : public Command {
 public:
  const CommandHelp& Help() const override;
  void Define(CLI::App& app) override;
  int Run() override;

  int Size() const { return size; }
  int Threads() const { return threads; }
  const standin::SampleSettings& Settings() const { return settings; }
  const PngCommand& Png() const { return command; }

 private:
  PngCommand command{"sample", options::OUT_SAMPLE};
  int size = 0, threads = 0;
  standin::SampleSettings settings;
};

}  // namespace lumatide_host
