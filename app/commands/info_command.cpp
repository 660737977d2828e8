/*
 * Loads the plug-in library and describes it, as aligned text or as one JSON document. Both forms
 * walk the library's classes in order, create a sample texture of each texture-map class, read its
 * parameters from the live object and delete it before going on to the next class. The text form
 * prints as it goes; the JSON form collects everything first, so a failure there leaves stdout
 * empty.
 */
#include "app/commands/info_command.h"

#include <cstdio>
#include <string>

#include "app/cli/exit_status.h"
#include "app/loading/object_json.h"
#include "app/options/options.h"
#include "app/loading/parameter_values.h"
#include "app/loading/plugin_location.h"
#include "app/loading/plugin_texture.h"
#include "host/mtlbase.h"
#include "host/paramblock.h"
#include "standin/objects/class_registry.h"
#include "standin/base/printable_text.h"
#include "standin/scene/scene_file.h"

namespace lumatide_host {

namespace {
// Lists one parameter block under a title with its count. A null block prints nothing, not even
// the title, so a texture without one of the two blocks simply lacks that section.
void PrintBlock(const char* title, IParamBlock* block) {
  if (!block) return;
  std::printf("    %s: %d\n", title, block->NumParams());
  for (const ParameterRecord& r : ReadParameters(*block)) {
    // The panel's label and the block's name both work with --set; a color is shown, and
    // taken, from 0 to 1 whatever range the host's color dimension displays.
    const std::string names = ShownName(r);
    // A color's range text wins over its dimension; any other parameter shows its dimension, or
    // "-" when that is empty, so the column is never blank.
    const std::string range = r.value.color ? "color 0 to 1" : r.dimension.empty() ? "-" : r.dimension;
    std::printf("      %d  %-24s %-15s %s\n", r.index, names.c_str(), range.c_str(),
                ValueText(r.value).c_str());
  }
}

// The texture's own parameters, then its coordinate generator's (--offset, --tiling, --angle).
void PrintParameters(ReferenceTarget* object) {
  PrintBlock("parameters", PluginTexture::ParametersOf(*object));
  PrintBlock("coordinates", PluginTexture::MappingOf(*object));
}

// A new texture of each texture-map class, which the caller deletes; none for other classes.
ReferenceTarget* NewTexture(ClassDesc& desc, std::string& error) {
  // A null result has two meanings, which callers tell apart by error: still empty, the class is
  // not a texture map and is skipped; filled, creation failed. So error must be empty before the
  // call.
  if (desc.SuperClassCode() != TEXMAP_CLASS_CODE) return nullptr;
  ReferenceTarget* object = desc.CreateInstance(0);
  if (!object) error = std::string("class \"") + desc.DisplayName() + "\" could not create a texture";
  return object;
}
// Which class the other commands make their texture of: the first texture-map class.
std::string TextureClassText(const standin::ClassRegistry::Library& lib) {
  // The index counts from 0 in the library's class list, and a negative one means there is no
  // texture-map class. The test has to come before the index is cast to size_t below, where -1
  // would become a huge subscript.
  const int taken = PluginTexture::TextureClassOf(lib);
  if (taken < 0) return "none: the library offers no texture-map class";
  return "class " + std::to_string(taken) + " \"" +
         standin::Printable(lib.classes[static_cast<std::size_t>(taken)]->DisplayName()) +
         "\", the first texture-map class, which render and the other commands take";
}

// The same choice for scripts: the bare index, or JSON null when there is no texture-map class, so
// the key is present either way.
nlohmann::ordered_json TextureClassJson(const standin::ClassRegistry::Library& lib) {
  const int taken = PluginTexture::TextureClassOf(lib);
  return taken < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(taken);
}
}  // namespace

const CommandHelp& InfoCommand::Help() const {
  static const CommandHelp HELP{
      "Describe the plug-in: its library, its classes and its texture's parameters.",
      "Describe",
      {{"the plug-in this program finds: see --plugin for where it looks", "info"},
       {"another build of the plug-in", "info --plugin ../other/lumatide.DLT"},
       {"the same for a script", "info --json"}},
      "The library is loaded through the class registry, as the host loads it; one texture of "
      "each texture-map class is created and its parameters listed with their dimensions and "
      "values at time 0, each by the panel's label and, where it reports another, the name the "
      "texture gives it (both work with --set), colors as --set takes them (linear R,G,B, each "
      "from 0 to 1) and as sRGB hex."};
  return HELP;
}

void InfoCommand::Define(CLI::App& app) {
  Bind(app, options::PLUGIN, pluginPath);
  Bind(app, options::JSON, json);
}

int InfoCommand::Run() {
  standin::ClassRegistry registry;
  std::string error;
  PluginPlace place;
  const standin::ClassRegistry::Library* lib = LoadPlugin(registry, pluginPath, place, error);
  if (!lib) return Fail("info", EXIT_RUNTIME, error);
  if (json) {
    // Made an array explicitly because a default JSON value is null: a library without classes
    // then gives [] rather than null.
    nlohmann::ordered_json classes = nlohmann::ordered_json::array();
    for (ClassDesc* desc : lib->classes) {
      nlohmann::ordered_json c = ClassJson(*desc);
      // The pointer is also in scope in the else branch, where it is null, and there error decides
      // between failing and going on. A class that is not a texture map still gets its entry, only
      // without the "objects" key.
      if (ReferenceTarget* texture = NewTexture(*desc, error)) {
        c["objects"] = ObjectsJson(standin::SceneFile::Objects(texture), registry);
        // The objects have been turned into JSON by now, so nothing below needs the texture.
        texture->DeleteMe();
      } else if (!error.empty()) {
        return Fail("info", EXIT_RUNTIME, error);
      }
      classes.push_back(c);
    }
    // An ordered_json keeps its keys in the order given here, so the output reads program,
    // library, classes, texture_class instead of being sorted by name.
    const nlohmann::ordered_json out = {{"program", ProgramJson()},
                                {"library", LibraryJson(*lib, place)},
                                {"classes", classes},
                                {"texture_class", TextureClassJson(*lib)}};
    std::fputs(JsonText(out).c_str(), stdout);
    return 0;
  }
  std::printf("library:     %s\n", standin::Printable(lib->path).c_str());
  std::printf("found:       %s\n", FoundText(place).c_str());
  std::printf("description: %s\n", lib->description.c_str());
  std::printf("version:     %u\n", static_cast<unsigned>(lib->version));
  std::printf("classes:     %zu\n", lib->classes.size());
  std::printf("texture:     %s\n", TextureClassText(*lib).c_str());
  for (ClassDesc* desc : lib->classes) {
    const Class_ID id = desc->ClassIdentity();
    std::printf("  class \"%s\"\n", desc->DisplayName());
    // Each half of the id is padded to eight hex digits: a first part of 0x1A prints as
    // 0x0000001A.
    std::printf("    class id:    (0x%08X, 0x%08X)\n", static_cast<unsigned>(id.PartA()),
                static_cast<unsigned>(id.PartB()));
    std::printf("    super class: 0x%X\n", desc->SuperClassCode());
    std::printf("    category:    %s\n", desc->CategoryName());
    ReferenceTarget* texture = NewTexture(*desc, error);
    // The class's heading lines are already on stdout when this fails; only the exit status and
    // the error line tell that the list is cut short.
    if (!texture && !error.empty()) return Fail("info", EXIT_RUNTIME, error);
    if (!texture) continue;
    PrintParameters(texture);
    texture->DeleteMe();
  }
  return 0;
}

}  // namespace lumatide_host
