/*
 * Takes a picture command from its arguments to its exit status. The constructor registers the
 * shared options, Parse reads them and checks the output path, MakeTexture builds the texture, and
 * Fail or Done ends the command. The option callbacks capture this and write into the members.
 */
#include "app/png_command.h"

#include <cstdio>
#include <utility>

#include "app/commands.h"
#include "app/output_path.h"

PngCommand::PngCommand(const char* name, std::string out) : name(name), out(std::move(out)) {
  parser.Value("--out", [this](const std::string& v, std::string& error) {
    if (ExtensionOf(v) != ".png") {
      error = "'" + v + "' does not end in .png";
      return false;
    }
    // Plain out would name the constructor's parameter, not the member.
    this->out = v;
    return true;
  });
  parser.Flag("--quiet", [this] { quiet = true; });
  texture.Register(parser);
}

std::optional<int> PngCommand::Parse(int argc, char** argv, const char* intro,
                                     const char* outro) {
  std::string error;
  if (!parser.Parse(argc, argv, error)) return Fail(EXIT_USAGE, error);
  if (parser.HelpAsked()) {
    std::printf("%s%s%s", intro, texture.Help().c_str(), outro);
    return 0;
  }
  // Checked after parsing, so that the default name, which no callback has seen, is covered too.
  if (!CheckOutputPath(out, error)) return Fail(EXIT_RUNTIME, error);
  return std::nullopt;
}

int PngCommand::MakeTexture(PluginTexture& plugin) {
  std::string error;
  if (const int status = texture.MakeTexture(plugin, error)) return Fail(status, error);
  return 0;
}

int PngCommand::Fail(int status, const std::string& error) const {
  return ::Fail(name, status, error);
}

int PngCommand::Done() const {
  if (!quiet) std::printf("%s\n", out.c_str());
  return 0;
}
