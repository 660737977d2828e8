// lumatide-host: loads the Lumatide plug-in the way the host application does and renders,
// previews, saves, loads and checks its textures.
#include <cstdio>
#include <cstring>

#include "app/commands.h"
#include "standin/replacing_file.h"

namespace {
struct Command {
  const char* name;
  int (*run)(int argc, char** argv);
  const char* summary;
};

const Command COMMANDS[] = {
    {"render", RunRender, "render the texture at a time to a PNG or OpenEXR image"},
    {"animate", RunAnimate, "render a range of frames to numbered image files"},
    {"preview", RunPreview, "write the viewport's preview of the texture as a 16-bit PNG"},
    {"panel", RunPanel, "draw the texture's editing panel as the material editor shows it"},
    {"scene", RunScene, "save a texture to a scene file, or show what a scene file holds"},
    {"info", RunInfo, "describe the plug-in library and its texture's parameters"},
};

void PrintUsage(std::FILE* out) {
  std::fputs("usage: lumatide-host COMMAND [OPTIONS]\n\ncommands:\n", out);
  for (const Command& c : COMMANDS) std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
  std::fputs("\n'lumatide-host COMMAND --help' tells more.\n", out);
}
}  // namespace

int main(int argc, char** argv) {
  ReplacingFile::RemoveOnSignals();
  if (argc < 2) {
    PrintUsage(stderr);
    return EXIT_USAGE;
  }
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "help")) {
    PrintUsage(stdout);
    return 0;
  }
  for (const Command& c : COMMANDS) {
    if (!std::strcmp(argv[1], c.name)) return c.run(argc - 2, argv + 2);
  }
  std::fprintf(stderr, "lumatide-host: unknown command '%s' (see --help)\n", argv[1]);
  return EXIT_USAGE;
}
