#pragma once
// What the commands that make the texture and write one PNG picture of it share: the texture
// options, --out FILE.png and --quiet, help, the checks made before any work, the texture
// itself, and the one line a command prints or reports.
#include <optional>
#include <string>

#include "app/option_parser.h"
#include "app/plugin_texture.h"
#include "app/texture_settings.h"

class PngCommand {
 public:
  // name: the command's, for its errors; out: the picture written when --out is not given.
  PngCommand(const char* name, std::string out);
  PngCommand(const PngCommand&) = delete;
  PngCommand& operator=(const PngCommand&) = delete;

  // Where the command adds its own options, before Parse.
  OptionParser& Options() { return parser; }
  // Parses the arguments, then checks the output path. Gives the exit status when the command
  // ends here: 0 once help is printed (intro, the texture options, outro), else that of the
  // error reported; none when the command goes on.
  std::optional<int> Parse(int argc, char** argv, const char* intro, const char* outro);
  // Makes the texture from the options: 0, or the status of the error reported.
  int MakeTexture(PluginTexture& plugin);

  const std::string& Out() const { return out; }
  TimeTick Time() const { return texture.Time(); }

  // Reports error in one line on stderr and gives status back.
  int Fail(int status, const std::string& error) const;
  // Prints the path written, unless --quiet; gives 0.
  int Done() const;

 private:
  const char* name;
  std::string out;
  bool quiet = false;
  TextureSettings texture{true};
  OptionParser parser;
};
