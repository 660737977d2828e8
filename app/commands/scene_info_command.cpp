/*
 * Loads a scene file through the plug-in and prints the objects reachable from its texture, as
 * text or as one JSON document. Run numbers the objects by their place in the list and gives that
 * table to PrintObject, which shows a reference as the number of its target. What else is printed
 * depends on the object's actual type, found by dynamic_cast: a name, parameters with their keys,
 * or mapping settings.
 */
#include "app/commands/scene_info_command.h"

#include <cstdio>
#include <unordered_map>

#include "app/cli/exit_status.h"
#include "app/loading/object_json.h"
#include "app/options/options.h"
#include "app/loading/parameter_values.h"
#include "app/loading/plugin_location.h"
#include "app/loading/plugin_texture.h"
#include "standin/objects/param_block.h"
#include "standin/base/printable_text.h"
#include "standin/scene/scene_file.h"
#include "standin/maps/std_uvgen.h"

namespace lumatide_host {

namespace {
// GetTypeName fills a string passed to it; this turns that into a return value that can be used
// inside a printf argument.
std::string TypeOf(Animatable* object) {
  CStr type;
  object->GetTypeName(type);
  return type.str();
}

void PrintParameters(IParamBlock& block) {
  // The version is known only to the host's own kind of block. A block of another class fails the
  // cast and is printed without it.
  auto* stored = dynamic_cast<standin::ParamBlock*>(&block);
  std::printf("    parameters: %d", block.NumParams());
  if (stored) std::printf(" (version %u)", stored->Version());
  std::printf("\n");
  for (const ParameterRecord& r : ReadParameters(block)) {
    // As info lists them: the panel's label with the block's name, each taken by --set.
    std::printf("      %d  %-24s %s\n", r.index, ShownName(r).c_str(), ValueText(r.value).c_str());
    for (const ParameterRecord::Key& k : r.keys) {
      std::printf("          key at %s: %s\n", TimeText(k.time).c_str(), ValueText(k.value).c_str());
    }
  }
}

// Needs a finished numbers table that holds every object referred to, because the lookup below
// throws for a target that is not in it.
void PrintObject(std::size_t index, ReferenceTarget* object,
                 const std::unordered_map<ReferenceTarget*, std::size_t>& numbers) {
  const Class_ID id = object->ClassID();
  std::printf("  #%zu %s", index, TypeOf(object).c_str());
  auto* base = dynamic_cast<MtlBase*>(object);
  // Only materials and maps have a name, so other objects, and those with an empty name, show just
  // their type. The name is passed through Printable since it may hold characters that would upset
  // a terminal.
  if (base && base->GetName().Length()) {
    std::printf(" \"%s\"", standin::Printable(base->GetName().data()).c_str());
  }
  std::printf("\n    class: 0x%X (0x%08X, 0x%08X)\n", object->SuperClassCode(),
              static_cast<unsigned>(id.PartA()), static_cast<unsigned>(id.PartB()));
  // An id of 0 is left out, to keep the listing short.
  if (base && base->GetGBufferId()) std::printf("    g-buffer id: %d\n", base->GetGBufferId());
  // Empty slots are printed as none rather than passed over, so the reference numbers shown stay
  // the object's own.
  for (int i = 0; i < object->NumRefs(); ++i) {
    ReferenceTarget* target = object->GetReference(i);
    std::printf("    reference %d (%s): ", i,
                standin::Printable(object->SubAnimName(i).data()).c_str());
    if (target) {
      std::printf("#%zu %s\n", numbers.at(target), TypeOf(target).c_str());
    } else {
      std::printf("none\n");
    }
  }
  if (auto* block = dynamic_cast<IParamBlock*>(object)) PrintParameters(*block);
  if (auto* generator = dynamic_cast<standin::StdUVGen*>(object)) {
    // The settings are taken at time 0, the same time the help gives for parameters.
    const standin::StdUVGen::Settings s = generator->SettingsAt(0);
    // The stored angle is in internal units; stdAngleDim converts it to the degrees that are
    // printed.
    std::printf("    mapping: offset (%g, %g), tiling (%g, %g), angle %g degrees\n", s.uOffset,
                s.vOffset, s.uTiling, s.vTiling, stdAngleDim->Convert(s.angle));
  }
}

}  // namespace

const CommandHelp& SceneInfoCommand::Help() const {
  static const CommandHelp HELP{
      "Show what a scene file holds: its objects, references and parameters.",
      "Scenes",
      {{"the objects of a saved texture in file order", "scene info sea.lts"}, 
       {"the same for a script", "scene info sea.lts --json"}},
      "Each object is listed with its class, name and references; each parameter block with "
      "its parameters at time 0 and their keys, each key's time in frames and ticks. A damaged "
      "file is refused with the byte where it goes wrong."};
  return HELP;
}

void SceneInfoCommand::Define(CLI::App& app) {
  app.add_option("FILE", path, "the scene file to read");
  Bind(app, options::PLUGIN, pluginPath);
  Bind(app, options::JSON, json);
}

// An empty string means that the arguments are accepted. Whether the file exists and can be read
// comes out only in Run, when it is loaded.
std::string SceneInfoCommand::Check() const {
  return path.empty() ? "FILE missing: name the scene file to read" : "";
}

int SceneInfoCommand::Run() {
  std::string error;
  // The object list below holds plain pointers into the loaded scene, so plugin has to stay in
  // scope until the printing is done.
  PluginTexture plugin;
  if (!plugin.LoadScene(pluginPath, path, error)) {
    return Fail("scene info", EXIT_RUNTIME, error);
  }
  const std::vector<ReferenceTarget*> objects = standin::SceneFile::Objects(&plugin.Map());
  std::unordered_map<ReferenceTarget*, std::size_t> numbers;
  // The table is completed before anything is printed, because an object may refer to one further
  // down: #0 can have #3 as its reference.
  for (std::size_t i = 0; i < objects.size(); ++i) numbers[objects[i]] = i;
  // JSON replaces the text wholly, so that stdout holds one document a script can parse.
  if (json) {
    const nlohmann::ordered_json out = {{"program", ProgramJson()},
                                {"library", LibraryJson(plugin.Library(), plugin.Place())},
                                {"scene", path},
                                {"objects", ObjectsJson(objects, plugin.Registry())}};
    std::fputs(JsonText(out).c_str(), stdout);
    return 0;
  }
  std::printf("scene:   %s\nobjects: %zu\n", standin::Printable(path).c_str(), objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) PrintObject(i, objects[i], numbers);
  return 0;
}

}  // namespace lumatide_host
