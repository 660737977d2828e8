/*
 * Builds a texture from the command-line settings and saves it, with what it refers to, as a scene
 * file. Check judges the name as typed, without making a texture; Run completes the name, tests
 * the destination, makes the texture and saves it. Each failure ends the run with a message and an
 * exit status.
 */
#include "app/commands/scene_save_command.h"

#include "app/cli/exit_status.h"
#include "app/cli/scene_name.h"
#include "app/cli/value_rule.h"
#include "app/options/options.h"
#include "standin/base/printable_text.h"
#include "standin/files/replacing_file.h"
#include "standin/scene/scene_file.h"

namespace lumatide_host {

const CommandHelp& SceneSaveCommand::Help() const {
  // The times in these examples are ticks, 160 to a frame: -t 2400 is frame 15, halfway between
  // the keys at 0 and 4800.
  static const CommandHelp HELP{
      "Save a texture with its settings, keys and sub-maps to a scene file.",
      "Scenes",
      {{"a texture with a checker High map and an animated phase",
        "scene save sea.lts --map high=checker --key ux-phase@0=0.5 --key ux-phase@4800=3"},
       {"render it again later, at frame 15", "render --scene sea.lts -t 2400 -o sea.exr"}},
      "The texture is made as 'render' makes it and saved with everything it refers to "
      "(coordinates, parameter block, sub-maps), under a temporary name renamed into place "
      "once complete. Prints the path it wrote. 'render', 'animate', 'preview' and 'panel' "
      "start from a saved texture with --scene FILE."};
  return HELP;
}

void SceneSaveCommand::Define(CLI::App& app) {
  app.add_option("FILE", path,
                 "the scene file to write, .lts added to a name without an extension (a "
                 "symlink: the file it names is replaced)");
  Bind(app, options::QUIET, quiet);
  texture.Define(app);
}

std::string SceneSaveCommand::Check() const {
  if (path.empty()) return "FILE missing: name the scene file to write";
  // The problem text is worded to follow the argument's name, so FILE is put before it.
  if (const std::string problem = SceneNameProblem(path, "'render -o'"); !problem.empty()) {
    return "FILE " + problem;
  }
  return "";
}

int SceneSaveCommand::Run() {
  // Hides the member on purpose: from here on the test, the save and the printed line must all use
  // the completed name, for instance sea.lts for sea.
  const std::string path = SceneFileName(this->path);
  std::string error;
  // Tested before the texture is made, so that a destination that cannot be written is reported
  // without the cost of loading the plug-in.
  if (!standin::ReplacingFile::Check(path, error)) return Fail("scene save", EXIT_RUNTIME, error);
  PluginTexture plugin;
  // MakeTexture chooses the exit status itself, so its value is passed on instead of a fixed one.
  if (const int status = texture.MakeTexture(plugin, error)) return Fail("scene save", status, error);
  if (!standin::SceneFile::Save(&plugin.Map(), path, error))
    return Fail("scene save", EXIT_RUNTIME, error);
  if (!quiet) std::printf("%s\n", standin::Printable(path).c_str());
  return 0;
}

}  // namespace lumatide_host
