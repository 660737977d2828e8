#pragma once
// lumatide-host scene save: a texture with its settings and sub-maps, to a scene file.
#include <string>

#include "app/cli/command.h"
#include "app/options/texture_settings.h"

namespace lumatide_host {

class SceneSaveCommand : public Command {
 public:
  const CommandHelp& Help() const override;
  void Define(CLI::App& app) override;
  std::string Check() const override;
  int Run() override;

  const std::string& Path() const { return path; }
  bool Quiet() const { return quiet; }
  const TextureSettings& Texture() const { return texture; }

 private:
  TextureSettings texture{false};
  std::string path;
  bool quiet = false;
};

}  // namespace lumatide_host
