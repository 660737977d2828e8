#pragma once
// lumatide-host edit: the texture's panel, live in a browser, served from 127.0.0.1.
#include <string>

#include "app/cli/command.h"
#include "app/options/texture_settings.h"

namespace lumatide_host {

class EditCommand : public Command {
 public:
  const CommandHelp& Help() const override;
  void Define(CLI::App& app) override;
  std::string Check() const override;
  int Run() override;

 private:
  std::string scenePath;
  TextureSettings texture{false};  // the editor has a time line of its own
  int port = 0;
  bool noBrowser = false;
  int threads = 1;  // set from the option's default
};

}  // namespace lumatide_host
