// lumatide_host_docs MANPAGE COMPLETION: writes lumatide-host's manual page and bash completion,
// made from its command-line definitions, at build time.
#include <cstdio>
#include <fstream>
#include <string>

#include "app/cli/bash_completion.h"
#include "app/cli/command_line.h"
#include "app/commands/all_commands.h"
#include "app/cli/manual_page.h"

namespace {
bool Write(const char* path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (out) return true;
  std::fprintf(stderr, "lumatide_host_docs: %s: cannot be written\n", path);
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lumatide_host_docs MANPAGE COMPLETION\n");
    return 2;
  }
  lumatide_host::AllCommands cli;
  return Write(argv[1], lumatide_host::ManualPage(cli)) &&
                 Write(argv[2], lumatide_host::BashCompletion(cli))
             ? 0
             : 1;
}
