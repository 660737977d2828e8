/*
 * Builds the program's command tree. The constructor hands the base class the top-level help, then
 * registers one object for each command under the word typed on the command line, passing
 * ownership along in a unique_ptr. The two scene commands hang from a group and so are reached by
 * two words. On Windows, panel and edit are registered with a reason instead of a command, as
 * their headers are not included there.
 */
#include "app/commands/all_commands.h"

#include "app/commands/animate_command.h"
#include "app/commands/help_command.h"
#include "app/commands/info_command.h"
#include "app/commands/preview_command.h"
#include "app/commands/render_command.h"
#include "app/commands/sample_command.h"
#include "app/commands/scene_info_command.h"
#include "app/commands/scene_save_command.h"
#include "app/commands/validate_command.h"
#include "app/commands/version_command.h"
#ifndef _WIN32
#include "app/commands/edit_command.h"
#include "app/commands/panel_command.h"
#endif

namespace lumatide_host {

namespace {
// The 1600 ticks of the second example are frame 10 because a second has 4800 ticks, which at 30
// frames a second makes 160 ticks a frame.
const CommandHelp TOP_HELP{
    "Load the Lumatide texture plug-in as its host does, and render, preview, save or describe "
    "its texture.",
    "",
    {{"render the texture with its defaults to lumatide.png", "render"},
     {"a 1024 x 1024 OpenEXR picture at 1600 ticks (frame 10)", "render -s 1024 -t 1600 -o wave.exr"},
     {"what render can do", "help render"}},
    "Errors are one line on stderr. Exit status: 0 done, 1 a runtime failure, 2 a usage "
    "error; on either failure nothing is written."};

const CommandHelp SCENE_HELP{
    "Save a texture to a scene file, or show what a scene file holds.",
    "Scenes",
    {{"save a texture with a checker High map", "scene save sea.lts --map high=checker"},
     {"list what it holds", "scene info sea.lts"}},
    ""};
}  // namespace

AllCommands::AllCommands() : CommandLine(TOP_HELP) {
  CLI::App& root = Top();
  AddCommand(root, "render", std::make_unique<RenderCommand>());
  AddCommand(root, "animate", std::make_unique<AnimateCommand>());
  AddCommand(root, "preview", std::make_unique<PreviewCommand>());
  AddCommand(root, "sample", std::make_unique<SampleCommand>());
#ifndef _WIN32  // both drive the panel on the stand-in's own window system
  AddCommand(root, "panel", std::make_unique<PanelCommand>());
  AddCommand(root, "edit", std::make_unique<EditCommand>());
#else
  NotInThisBuild("panel",
                 "it draws the panel on the stand-in's own window system, through FreeType, which "
                 "the Windows build has neither of; the Linux build has it");
  NotInThisBuild("edit",
                 "it serves the panel from the stand-in's own window system, through cpp-httplib, "
                 "which the Windows build has neither of; the Linux build has it");
#endif
  // The info added to this group and the one added to root below do not clash: 'scene info' runs
  // SceneInfoCommand, plain 'info' runs InfoCommand.
  CLI::App& scene = AddGroup(root, "scene", SCENE_HELP);
  AddCommand(scene, "save", std::make_unique<SceneSaveCommand>());
  AddCommand(scene, "info", std::make_unique<SceneInfoCommand>());
  AddCommand(root, "info", std::make_unique<InfoCommand>());
  AddCommand(root, "validate", std::make_unique<ValidateCommand>());
  // HelpCommand only stores this reference while the tree is still being built and searches it
  // later, in Check and Run, so this object must outlive the command.
  AddCommand(root, "help", std::make_unique<HelpCommand>(*this));
  SetVersion(std::make_unique<VersionCommand>());
}

}  // namespace lumatide_host
