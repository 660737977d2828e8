/*
 * Prints the program's version, then loads the plug-in it finds by default and prints that
 * library's number, path and description.
 */
#include "app/commands/version_command.h"

#include <cstdio>
#include <string>

#include "app/cli/exit_status.h"
#include "app/loading/plugin_location.h"
#include "standin/objects/class_registry.h"
#include "standin/base/printable_text.h"

namespace lumatide_host {

const CommandHelp& VersionCommand::Help() const {
  static const CommandHelp HELP{"Print this program's version and the plug-in's.", "", {}, ""};
  return HELP;
}

int VersionCommand::Run() {
  // Printed before the plug-in is looked for, so the program's own version appears even when
  // loading fails and the command ends with an error.
  std::printf("lumatide-host %s\n", LUMATIDE_VERSION);
  // Declared ahead of lib, which is a borrowed pointer, so that it is still alive when the
  // library's fields are printed.
  standin::ClassRegistry registry;
  std::string error;
  PluginPlace place;
  const standin::ClassRegistry::Library* lib = LoadPlugin(registry, "", place, error);
  if (!lib) return Fail("", EXIT_RUNTIME, error);
  // LibVersion's number, then where the plug-in was found and what it says it is.
  std::printf("plug-in %u: %s, %s (%s)\n", static_cast<unsigned>(lib->version),
              standin::Printable(lib->path).c_str(), FoundText(place).c_str(),
              lib->description.c_str());
  return 0;
}

}  // namespace lumatide_host
