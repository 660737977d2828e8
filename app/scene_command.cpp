// lumatide-host scene: saves a texture with its settings and sub-maps to a scene file, and
// shows what a scene file holds.
#include <cstring>
#include <string>
#include <unordered_map>

#include "app/commands.h"
#include "app/output_path.h"
#include "app/plugin_location.h"
#include "app/texture_settings.h"
#include "standin/param_block.h"
#include "standin/scene_file.h"
#include "standin/std_uvgen.h"

namespace {
// PrintHelp prints this, then the texture options' own help, then OUTRO, so the three texts must
// read as one.
const char* const USAGE =
    "usage: lumatide-host scene save FILE [OPTIONS]\n"
    "       lumatide-host scene info FILE [--plugin PATH]\n"
    "\n"
    "save  makes the texture as 'render' does, with the same --set, --key, --map and --scene\n"
    "      options, and saves it with everything it refers to (coordinates, parameter block,\n"
    "      sub-maps) to the scene file FILE. The file is written beside FILE under a temporary\n"
    "      name and renamed into place once complete. Prints the path it wrote.\n"
    "info  loads the scene file FILE and prints its objects in file order: each one's class,\n"
    "      name and references, and the parameters of each parameter block at time 0 with\n"
    "      their keys.\n"
    "\n";

const char* const OUTRO =
    "  --quiet               (save) print nothing but errors\n"
    "\n"
    "'render --scene FILE', 'animate --scene FILE' and 'preview --scene FILE' use a saved\n"
    "texture. Exit status: 0 done, 1 a runtime failure (a bad scene file is one, reported with\n"
    "the byte offset where it goes wrong), 2 a usage error.\n";

// GetTypeName fills a string passed to it; this wraps that as a return value for use inside printf
// calls.
std::string TypeOf(Animatable* object) {
  CStr type;
  object->GetTypeName(type);
  return type.str();
}

void PrintColor(const Color& c) {
  std::printf("(%g, %g, %g)", c.r, c.g, c.b);
}

// Prints one line per parameter with its value at time 0, followed by the times of its keys in
// ticks. The values at those keys are not shown.
void PrintParameters(IParamBlock& block) {
  auto* stored = dynamic_cast<ParamBlock*>(&block);
  std::printf("    parameters: %d", block.NumParams());
  // The version is read through ParamBlock, so a block of another class gets the line without it.
  if (stored) std::printf(" (version %u)", stored->Version());
  std::printf("\n");
  for (int i = 0; i < block.NumParams(); ++i) {
    std::printf("      %d  %-10s ", i, block.ParameterName(i).data());
    // GetValue needs an interval to work on; nothing here reads it afterwards.
    Interval valid = FOREVER;
    if (block.ParamType(i) == TYPE_COLOR) {
      Color c;
      block.GetValue(i, 0, c, valid);
      PrintColor(c);
    } else {
      float f = 0.0f;
      block.GetValue(i, 0, f, valid);
      std::printf("%g", f);
    }
    if (const int keys = block.NumKeys(i)) {
      std::printf("  keys at");
      for (int k = 0; k < keys; ++k) std::printf(" %d", block.KeyTime(i, k));
    }
    std::printf("\n");
  }
}

// Prints one object under its number in the file, then its references as numbers of other objects.
// The numbers map must hold each object referred to, because at() throws for one that is absent.
void PrintObject(std::size_t index, ReferenceTarget* object,
                 const std::unordered_map<ReferenceTarget*, std::size_t>& numbers) {
  const Class_ID id = object->ClassID();
  std::printf("  #%zu %s", index, TypeOf(object).c_str());
  // Null for objects that are not materials or maps, such as parameter blocks; these have no name
  // or g-buffer id to print.
  auto* base = dynamic_cast<MtlBase*>(object);
  if (base && base->GetName().Length()) std::printf(" \"%s\"", base->GetName().data());
  std::printf("\n    class: 0x%X (0x%08X, 0x%08X)\n", object->SuperClassCode(), id.PartA(),
              id.PartB());
  if (base && base->GetGBufferId()) std::printf("    g-buffer id: %d\n", base->GetGBufferId());
  for (int i = 0; i < object->NumRefs(); ++i) {
    ReferenceTarget* target = object->GetReference(i);
    std::printf("    reference %d (%s): ", i, object->SubAnimName(i).data());
    if (target) {
      std::printf("#%zu %s\n", numbers.at(target), TypeOf(target).c_str());
    } else {
      std::printf("none\n");
    }
  }
  // The two casts add details by kind of object: a parameter block lists its parameters, a
  // coordinate generator its mapping. Other kinds end after their references.
  if (auto* block = dynamic_cast<IParamBlock*>(object)) PrintParameters(*block);
  if (auto* generator = dynamic_cast<StdUVGen*>(object)) {
    const StdUVGen::Settings& s = generator->GetSettings();
    std::printf("    mapping: offset (%g, %g), tiling (%g, %g), angle %g\n", s.uOffset, s.vOffset,
                s.uTiling, s.vTiling, s.angle);
  }
}

// Builds its TextureSettings with the same false that Save uses, so the help lists the options
// Save accepts.
int PrintHelp() {
  std::printf("%s%s%s", USAGE, TextureSettings(false).Help().c_str(), OUTRO);
  return 0;
}

// Handles what follows "save FILE": parses the options, makes the texture, writes it and prints
// the path. Each failure goes to Fail with its own status, 2 for usage and 1 for runtime as the
// help text says.
int Save(const std::string& path, int argc, char** argv) {
  TextureSettings texture(false);
  bool quiet = false;
  OptionParser parser;
  // The parser stores callbacks that write to these locals, so they have to live until Parse is
  // done.
  parser.Flag("--quiet", [&quiet] { quiet = true; });
  texture.Register(parser);
  std::string error;
  if (!parser.Parse(argc, argv, error)) return Fail("scene", EXIT_USAGE, error);
  if (parser.HelpAsked()) return PrintHelp();
  // Checked before the plug-in is loaded, so an unusable path is reported early.
  if (!CheckOutputPath(path, error)) return Fail("scene", EXIT_RUNTIME, error);
  PluginTexture plugin;
  // A nonzero status already tells a usage error from a runtime failure and is passed on
  // unchanged.
  if (const int status = texture.MakeTexture(plugin, error)) return Fail("scene", status, error);
  if (!SceneFile::Save(&plugin.Map(), path, error)) return Fail("scene", EXIT_RUNTIME, error);
  if (!quiet) std::printf("%s\n", path.c_str());
  return 0;
}

// Handles what follows "info FILE". The plug-in is needed even to list a scene, because LoadScene
// makes the texture through it; plugin then stays in scope while its objects are printed.
int Info(const std::string& path, int argc, char** argv) {
  std::string pluginPath = DefaultPluginPath();
  OptionParser parser;
  // Returning true accepts the value; the unnamed string is where a refusal would put its message.
  parser.Value("--plugin", [&pluginPath](const std::string& v, std::string&) {
    pluginPath = v;
    return true;
  });
  std::string error;
  if (!parser.Parse(argc, argv, error)) return Fail("scene", EXIT_USAGE, error);
  if (parser.HelpAsked()) return PrintHelp();
  PluginTexture plugin;
  if (!plugin.LoadScene(pluginPath, path, error)) {
    return Fail("scene", EXIT_RUNTIME, error);
  }
  const std::vector<ReferenceTarget*> objects = SceneFile::Objects(&plugin.Map());
  std::unordered_map<ReferenceTarget*, std::size_t> numbers;
  // Objects are numbered by their place in the list before any is printed, so a reference can name
  // an object that comes later.
  for (std::size_t i = 0; i < objects.size(); ++i) numbers[objects[i]] = i;
  std::printf("scene:   %s\nobjects: %zu\n", path.c_str(), objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) PrintObject(i, objects[i], numbers);
  return 0;
}
}  // namespace

// Expects argv[0] to be the action and argv[1] the file, with the words before them already
// removed. Help is answered first, then the action and the file are checked, and the rest goes to
// Save or Info.
int RunScene(int argc, char** argv) {
  auto isHelp = [](const char* arg) {
    return !std::strcmp(arg, "--help") || !std::strcmp(arg, "help");
  };
  if (argc >= 1 && isHelp(argv[0])) return PrintHelp();
  if (argc < 1 || (std::strcmp(argv[0], "save") && std::strcmp(argv[0], "info"))) {
    return Fail("scene", EXIT_USAGE, "expected 'save FILE' or 'info FILE' (see --help)");
  }
  const bool save = !std::strcmp(argv[0], "save");
  if (argc >= 2 && isHelp(argv[1])) return PrintHelp();
  // An argument starting with "--" is taken as an option, so "save --quiet" reports a missing FILE
  // instead of writing a file named --quiet.
  if (argc < 2 || !std::strncmp(argv[1], "--", 2)) {
    return Fail("scene", EXIT_USAGE, std::string(argv[0]) + " needs a FILE (see --help)");
  }
  // Skips the action and the file: for "save a.lts --quiet" argc is 3, and Save gets one argument,
  // --quiet.
  return save ? Save(argv[1], argc - 2, argv + 2) : Info(argv[1], argc - 2, argv + 2);
}
