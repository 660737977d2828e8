#pragma once
// The JSON of 'info --json' and 'scene info --json': the plug-in library, and objects with
// their references, sub-maps and parameters. The README describes its schema and
// docs/lumatide-host.schema.json holds it.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/loading/plugin_location.h"
#include "host/reference.h"
#include "standin/objects/class_registry.h"

namespace lumatide_host {

// This program's name and version.
nlohmann::ordered_json ProgramJson();
// The library as its exports describe it, and where it was found.
nlohmann::ordered_json LibraryJson(const standin::ClassRegistry::Library& lib,
                                   const PluginPlace& place);
// A class descriptor of the library.
nlohmann::ordered_json ClassJson(ClassDesc& desc);
// objects as SceneFile::Objects lists them, each referring to the others by index. Defaults
// are the values of a new object of the same class, made through registry.
nlohmann::ordered_json ObjectsJson(const std::vector<ReferenceTarget*>& objects,
                                   const standin::ClassRegistry& registry);
// The JSON text, indented, with a newline at the end.
std::string JsonText(const nlohmann::ordered_json& json);

}  // namespace lumatide_host
