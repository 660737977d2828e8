/*
 * Prints a plain-text description of a plug-in library to standard output. Run loads the library
 * into a registry that lives only for the call, then walks its class descriptors. For a
 * texture-map class it also creates one instance, passes it to PrintParameters and deletes it
 * before going on to the next class. Failures go to standard error and end the command with
 * EXIT_RUNTIME.
 */
#include "app/info_command.h"

#include <cstdio>
#include <string>

#include "app/commands.h"
#include "app/options.h"
#include "app/plugin_location.h"
#include "app/plugin_texture.h"
#include "host/mtlbase.h"
#include "host/paramblock.h"
#include "standin/class_registry.h"
#include "standin/printable_text.h"

namespace {
void PrintParameters(ReferenceTarget* object) {
  IParamBlock* block = PluginTexture::ParametersOf(*object);
  if (!block) return;
  std::printf("    parameters: %d\n", block->NumParams());
  for (int i = 0; i < block->NumParams(); ++i) {
    const CStr name = block->ParameterName(i);
    ParamDimension* dim = block->ParameterDimension(i);
    // GetValue wants a validity interval to narrow; the result is not used here, since only time 0
    // is read.
    Interval valid = FOREVER;
    std::printf("      %d  %-10s %-14s ", i, name.data(), dim ? dim->DimensionName() : "-");
    // The parameter's type picks the GetValue overload: a color is read into a Color, anything
    // else into a float.
    if (block->ParamType(i) == TYPE_COLOR) {
      Color c;
      block->GetValue(i, 0, c, valid);
      std::printf("(%g, %g, %g)\n", c.r, c.g, c.b);
    } else {
      float f = 0.0f;
      // The number is printed as the block holds it, without the dimension's Convert, so an angle
      // appears in the block's own unit.
      block->GetValue(i, 0, f, valid);
      std::printf("%g\n", f);
    }
  }
}
}  // namespace

const CommandHelp& InfoCommand::Help() const {
  static const CommandHelp HELP{
      "Describe the plug-in: its library, its classes and its texture's parameters.",
      "Describe",
      {{"the plug-in beside this program", "info"},
       {"another build of the plug-in", "info --plugin ../other/lumatide.DLT"}},
      "The library is loaded through the class registry, as the host loads it; one texture of "
      "each texture-map class is created and its parameters listed with their dimensions and "
      "values at time 0."};
  return HELP;
}

void InfoCommand::Define(CLI::App& app) {
  Bind(app, options::PLUGIN, pluginPath);
}

int InfoCommand::Run() {
  if (pluginPath.empty()) pluginPath = DefaultPluginPath();
  ClassRegistry registry;
  std::string error;
  const ClassRegistry::Library* lib = registry.LoadLibrary(pluginPath, error);
  if (!lib) {
    std::fprintf(stderr, "lumatide-host: %s\n", error.c_str());
    return EXIT_RUNTIME;
  }
  std::printf("library:     %s\n", Printable(lib->path).c_str());
  std::printf("description: %s\n", lib->description.c_str());
  std::printf("version:     %u\n", lib->version);
  std::printf("classes:     %zu\n", lib->classes.size());
  for (ClassDesc* desc : lib->classes) {
    const Class_ID id = desc->ClassIdentity();
    std::printf("  class \"%s\"\n", desc->DisplayName());
    std::printf("    class id:    (0x%08X, 0x%08X)\n", id.PartA(), id.PartB());
    std::printf("    super class: 0x%X\n", desc->SuperClassCode());
    std::printf("    category:    %s\n", desc->CategoryName());
    // Classes of other kinds are described by their descriptor alone; no instance of them is made.
    if (desc->SuperClassCode() != TEXMAP_CLASS_CODE) continue;
    ReferenceTarget* object = desc->CreateInstance(0);
    if (!object) {
      std::fprintf(stderr, "lumatide-host: the class could not create a texture\n");
      return EXIT_RUNTIME;
    }
    PrintParameters(object);
    // PrintParameters keeps no pointer into the object, so it can go at once.
    object->DeleteMe();
  }
  return 0;
}
