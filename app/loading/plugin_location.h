#pragma once
// Where lumatide-host finds the plug-in, in this order: the --plugin option, the
// LUMATIDE_PLUGIN environment variable, the installed library folder (../lib/lumatide/ from
// the program's folder, as 'cmake --install' lays it out), and the program's own folder (as
// the build lays it out).
#include <string>
#include <vector>

#include "standin/objects/class_registry.h"

namespace lumatide_host {

constexpr const char* PLUGIN_VARIABLE = "LUMATIDE_PLUGIN";

struct PluginPlace {
  std::string path;
  std::string foundBy;  // "--plugin", "LUMATIDE_PLUGIN", "installed" or "beside the program"
};

// The places to look, in order: only given, when not empty (the --plugin value); else only
// variable, when not empty; else the installed file and the one beside the program, both in
// programFolder's terms.
std::vector<PluginPlace> PluginPlaces(const std::string& given, const std::string& variable,
                                      const std::string& programFolder);

// The place of the plug-in to load: the first of places whose file exists, or, where none does,
// false with one line naming every place tried. An explicit choice (--plugin, the variable) is
// the one place, so a mistyped one fails rather than loading another plug-in.
bool FindPlugin(const std::vector<PluginPlace>& places, PluginPlace& found, std::string& error);

// How place was found, for a reader: "given by --plugin", "named by LUMATIDE_PLUGIN",
// "installed", "beside the program".
std::string FoundText(const PluginPlace& place);

// Loads the plug-in given by --plugin (or found as above when given is empty) into registry.
// None, with one line naming the file and how it was found, when it cannot be loaded.
const standin::ClassRegistry::Library* LoadPlugin(standin::ClassRegistry& registry,
                                                  const std::string& given, PluginPlace& found,
                                                  std::string& error);

}  // namespace lumatide_host
