/*
 * Holds the steps shared by commands that write one PNG: options, output path check, texture and
 * reporting. The int results are exit statuses, with 0 for success, so a caller can return a
 * nonzero one as it stands.
 */
#include "app/commands/png_command.h"

#include <cstdio>

#include "app/cli/exit_status.h"
#include "app/options/options.h"
#include "standin/base/printable_text.h"
#include "standin/files/replacing_file.h"

namespace lumatide_host {

void PngCommand::Define(CLI::App& app) {
  Bind(app, outOption, out);
  Bind(app, options::QUIET, quiet);
  texture.Define(app);
}

int PngCommand::CheckOutput() const {
  std::string error;
  return standin::ReplacingFile::Check(out, error) ? 0 : Fail(EXIT_RUNTIME, error);
}

int PngCommand::MakeTexture(PluginTexture& plugin) {
  std::string error;
  if (const int status = texture.MakeTexture(plugin, error)) return Fail(status, error);
  return 0;
}

int PngCommand::Fail(int status, const std::string& error) const {
  // The namespace is needed: a bare Fail would find this member.
  return lumatide_host::Fail(name, status, error);
}

int PngCommand::Done() const {
  if (!quiet) std::printf("%s\n", standin::Printable(out).c_str());
  return 0;
}

}  // namespace lumatide_host
