// lumatide-host info: what the plug-in library offers, and one texture's parameters.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/commands.h"
#include "app/plugin_location.h"
#include "app/plugin_texture.h"
#include "host/mtlbase.h"
#include "host/paramblock.h"
#include "standin/class_registry.h"

namespace {
const char* const USAGE =
    "usage: lumatide-host info [--plugin PATH]\n"
    "\n"
    "Loads the plug-in library through the class registry and prints its description,\n"
    "version and classes; then creates one texture of each texture-map class and lists its\n"
    "parameters with their names, dimensions and values at time 0.\n"
    "\n"
    "  --plugin PATH  the plug-in library (default: the lumatide.DLT beside this program)\n";

void PrintParameters(ReferenceTarget* object) {
  IParamBlock* block = PluginTexture::ParametersOf(*object);
  if (!block) return;
  std::printf("    parameters: %d\n", block->NumParams());
  for (int i = 0; i < block->NumParams(); ++i) {
    const CStr name = block->ParameterName(i);
    ParamDimension* dim = block->ParameterDimension(i);
    Interval valid = FOREVER;
    std::printf("      %d  %-10s %-14s ", i, name.data(), dim ? dim->DimensionName() : "-");
    if (block->ParamType(i) == TYPE_COLOR) {
      Color c;
      block->GetValue(i, 0, c, valid);
      std::printf("(%g, %g, %g)\n", c.r, c.g, c.b);
    } else {
      float f = 0.0f;
      block->GetValue(i, 0, f, valid);
      std::printf("%g\n", f);
    }
  }
}
}  // namespace

int RunInfo(int argc, char** argv) {
  std::string pluginPath = DefaultPluginPath();
  for (int i = 0; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help")) {
      std::fputs(USAGE, stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--plugin") && i + 1 < argc) {
      pluginPath = argv[++i];
    } else {
      std::fprintf(stderr, "lumatide-host info: unknown option '%s' (see --help)\n", argv[i]);
      return EXIT_USAGE;
    }
  }

  ClassRegistry registry;
  std::string error;
  const ClassRegistry::Library* lib = registry.LoadLibrary(pluginPath, error);
  if (!lib) {
    std::fprintf(stderr, "lumatide-host: %s\n", error.c_str());
    return EXIT_RUNTIME;
  }
  std::printf("library:     %s\n", lib->path.c_str());
  std::printf("description: %s\n", lib->description.c_str());
  std::printf("version:     %u\n", lib->version);
  std::printf("classes:     %zu\n", lib->classes.size());
  for (ClassDesc* desc : lib->classes) {
    const Class_ID id = desc->ClassIdentity();
    std::printf("  class \"%s\"\n", desc->DisplayName());
    std::printf("    class id:    (0x%08X, 0x%08X)\n", id.PartA(), id.PartB());
    std::printf("    super class: 0x%X\n", desc->SuperClassCode());
    std::printf("    category:    %s\n", desc->CategoryName());
    if (desc->SuperClassCode() != TEXMAP_CLASS_CODE) continue;
    ReferenceTarget* object = desc->CreateInstance(0);
    if (!object) {
      std::fprintf(stderr, "lumatide-host: the class could not create a texture\n");
      return EXIT_RUNTIME;
    }
    PrintParameters(object);
    object->DeleteMe();
  }
  return 0;
}
