#include "app/commands/panel_command.h"

#include <optional>

#include "app/cli/exit_status.h"
#include "app/drawing/font_face.h"
#include "app/drawing/panel_picture.h"
#include "standin/editor/material_editor.h"
#include "standin/windowing/module_resources.h"
#include "standin/windowing/window_system.h"

namespace lumatide_host {

const CommandHelp& PanelCommand::Help() const {
  static const CommandHelp HELP{
      "Draw the texture's editing panel, as the material editor shows it, to a PNG.",
      "Make pictures",
      {{"the panel of a texture with the defaults, to lumatide_panel.png", "panel"},
       {"the panel with a checker High map and a blue Low color",
        "panel --map high=checker --set low=0.1,0.3,0.9 -o panel.png"}},
      "The material editor asks the texture for its panel (CreatePanel); the panel has its "
      "coordinate generator add the \"Coordinates\" page (Offset, Tiling and Angle), adds its "
      "own rollup page from dialog template 1038 in the plug-in's resources and loads the "
      "texture's values. The pages are drawn from their live windows, one under the other, "
      "text through FreeType."};
  return HELP;
}

void PanelCommand::Define(CLI::App& app) {
  command.Define(app);
  Bind(app, options::PANEL_SCALE, scale);
  Bind(app, options::PANEL_FONT, fontPath);
}

int PanelCommand::Run() {
  if (const int status = command.CheckOutput()) return status;
  std::string error;
  FontFace font;
  if (!font.Open(fontPath, error)) {
    // The package hint is added only for the default font; for a path the user chose, installing
    // that package would not help.
    if (fontPath == DEFAULT_FONT) error += " (install fonts-dejavu-core, or give --font)";
    return command.Fail(EXIT_RUNTIME, error);
  }
  PluginTexture plugin;
  if (const int status = command.MakeTexture(plugin)) return status;
  // The module the page was built from holds the page's bitmaps too.
  HINSTANCE module = nullptr;
  // The editor calls this to find resources, and each call notes the module asked for, so module
  // is null until then and ends as the last one used. Being captured by reference, module must
  // outlive the editor. The texture, declared before the editor, is likewise destroyed after it.
  standin::MaterialEditor editor([&module](HINSTANCE m, std::uint16_t type, std::uint16_t id) {
    module = m;
    return standin::FindModuleResource(m, type, id);
  });
  editor.SetCurrentTime(command.Time());
  if (!editor.OpenTexture(&plugin.Map()) || editor.RollupPages().empty()) {
    const std::string why = editor.LastError().empty() ? "" : ": " + editor.LastError();
    return command.Fail(EXIT_RUNTIME, "the texture opened no panel page" + why);
  }
  // A page is painted when it is first shown, and the panel reloads its controls then.
  for (const standin::MaterialEditor::RollupPage& page : editor.RollupPages()) {
    // This only marks the page as needing paint; the message pump after the loop delivers the
    // paint messages that make the controls reload.
    InvalidateRect(page.window, nullptr, TRUE);
  }
  standin::WindowSystem::Instance().PumpMessages();

  // The coordinate generator's page, then the texture's own, as the editor stacks them.
  PanelPicture drawing(font, scale);
  const std::optional<Canvas> picture = drawing.Draw(editor.RollupPages(), module, error);
  // Closed only after Draw, which reads the live windows, but before the result is tested, so that
  // a failed drawing closes the panel too.
  editor.CloseTexture();
  if (!picture) return command.Fail(EXIT_RUNTIME, error);
  if (!picture->WritePng(command.Out(), error)) return command.Fail(EXIT_RUNTIME, error);
  return command.Done();
}

}  // namespace lumatide_host
