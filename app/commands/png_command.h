#pragma once
// What the commands that make the texture and write one PNG picture of it share: the texture
// options, --out FILE.png and --quiet, the checks made before any work, the texture itself,
// and the one line a command prints or reports.
#include <CLI/CLI.hpp>

#include <string>

#include "app/cli/option_def.h"
#include "app/loading/plugin_texture.h"
#include "app/options/texture_settings.h"

namespace lumatide_host {

class PngCommand {
 public:
  // name: the command's, for its errors; out: its --out option.
  PngCommand(const char* name, const OptionDef<std::string>& out) : name(name), outOption(out) {}
  PngCommand(const PngCommand&) = delete;
  PngCommand& operator=(const PngCommand&) = delete;

  // Adds --out, --quiet and the texture options.
  void Define(CLI::App& app);
  // Checks the output path before any work: 0, or the status of the error reported.
  int CheckOutput() const;
  // Makes the texture from the options: 0, or the status of the error reported.
  int MakeTexture(PluginTexture& plugin);

  const std::string& Out() const { return out; }
  TimeTick Time() const { return texture.Time(); }
  bool Quiet() const { return quiet; }
  const TextureSettings& Texture() const { return texture; }

  // Reports error in one line on stderr and gives status back.
  int Fail(int status, const std::string& error) const;
  // Prints the path written, unless --quiet; gives 0.
  int Done() const;

 private:
  const char* name;
  const OptionDef<std::string>& outOption;
  std::string out;
  bool quiet = false;
  TextureSettings texture{true};
};

}  // namespace lumatide_host
