// lumatide-host panel: the texture's editing panel, drawn as the material editor shows it.
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/font_renderer.h"
#include "app/number_text.h"
#include "app/panel_drawing.h"
#include "app/png_command.h"
#include "standin/material_editor.h"
#include "standin/module_resources.h"
#include "standin/window_system.h"

namespace {
// INTRO spells out this limit and the default font below, so a change here needs the same change
// there.
constexpr int MAX_SCALE = 8;
constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const char* const INTRO =
    "usage: lumatide-host panel [OPTIONS]\n"
    "\n"
    "Opens the texture in the host's material editor, which asks the texture for its panel\n"
    "(CreatePanel): the panel adds its rollup page, built from dialog template 1038 in the\n"
    "plug-in's resources, and loads the texture's values into its controls at the editor's\n"
    "time. The page is then drawn as the editor shows it, from its live windows: the banner\n"
    "(bitmap 110 of the plug-in), group boxes, labels, buttons with their captions (the map\n"
    "buttons name the sub-maps), the color swatches in their colors, and the edit fields\n"
    "with their spinners' values. Text is drawn through FreeType.\n"
    "\n"
    "  --out FILE.png        the picture to write (default lumatide_panel.png), 8-bit RGB,\n"
    "                        written beside FILE under a temporary name and renamed into\n"
    "                        place once complete\n"
    "  --scale N             picture pixels per screen pixel (default 2), from 1 to 8\n"
    "  --font FILE           the font to draw text with (default\n"
    "                        /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf, from the\n"
    "                        fonts-dejavu-core package)\n"
    "  --quiet               print nothing but errors\n";

const char* const OUTRO =
    "\n"
    "Prints the path it wrote. Exit status: 0 done, 1 a runtime failure (nothing written),\n"
    "2 a usage error (nothing written).\n";
}  // namespace

// Runs in stages, each of which ends the command with its own exit status when it fails: options,
// font, texture, editor page, drawing, PNG. The PNG is written last, so an earlier failure leaves
// no picture behind.
int RunPanel(int argc, char** argv) {
  PngCommand command("panel", "lumatide_panel.png");
  std::string fontPath = DEFAULT_FONT;
  int scale = 2;
  // The callback runs inside Parse and writes to the local by reference. A rejected value leaves
  // scale as it was.
  command.Options().Value("--scale", [&scale](const std::string& v, std::string& error) {
    std::int64_t n = 0;
    if (!ParseInteger(v, 1, MAX_SCALE, n)) {
      error = "'" + v + "' is not a scale from 1 to " + std::to_string(MAX_SCALE);
      return false;
    }
    scale = static_cast<int>(n);
    return true;
  });
  command.Options().Value("--font", [&fontPath](const std::string& v, std::string& error) {
    if (v.empty()) {
      error = "--font names no file";
      return false;
    }
    fontPath = v;
    return true;
  });
  // A status of 0 also ends the command, after help, so the test is whether there is a status and
  // not whether it is nonzero.
  if (const std::optional<int> status = command.Parse(argc, argv, INTRO, OUTRO)) return *status;

  std::string error;
  FontRenderer font;
  // The font is opened before the plug-in is loaded, so a missing font is reported without making
  // a texture.
  if (!font.Open(fontPath, error)) {
    // This compares the text of the paths, so the hint also appears when --font names the default
    // file itself.
    if (fontPath == DEFAULT_FONT) error += " (install fonts-dejavu-core, or give --font)";
    return command.Fail(EXIT_RUNTIME, error);
  }
  PluginTexture plugin;
  if (const int status = command.MakeTexture(plugin)) return status;
  // The module the page was built from holds the page's bitmaps too.
  HINSTANCE module = nullptr;
  // Each resource lookup overwrites module, which therefore holds the module of the latest one
  // when Draw reads it. The lambda keeps a reference, so module is declared before the editor and
  // outlives it.
  MaterialEditor editor([&module](HINSTANCE m, std::uint16_t type, std::uint16_t id) {
    module = m;
    return FindModuleResource(m, type, id);
  });
  // The time must be set before the texture is opened, because the panel loads its values at the
  // editor's time.
  editor.SetCurrentTime(command.Time());
  // An editor that opens the texture but ends up with no page is a failure too; back() below needs
  // at least one page.
  if (!editor.OpenTexture(&plugin.Map()) || editor.RollupPages().empty()) {
    const std::string why = editor.LastError().empty() ? "" : ": " + editor.LastError();
    return command.Fail(EXIT_RUNTIME, "the texture opened no panel page" + why);
  }
  // The texture's own page comes after its coordinate generator's.
  const MaterialEditor::RollupPage& page = editor.RollupPages().back();
  // A page is painted when it is first shown, and the panel reloads its controls then.
  InvalidateRect(page.window, nullptr, TRUE);
  // InvalidateRect only marks the window as needing paint. The paint message is handled while
  // messages are pumped, so drawing before this would miss the reloaded controls.
  WindowSystem::Instance().PumpMessages();

  PanelDrawing drawing(font, scale);
  const std::optional<Canvas> picture = drawing.Draw(page.window, page.title, module, error);
  // Draw reads the live windows, so the editor closes only after it, and page must not be used
  // from here on. Closing before the result is tested covers a failed drawing as well.
  editor.CloseTexture();
  if (!picture) return command.Fail(EXIT_RUNTIME, error);
  if (!picture->WritePng(command.Out(), error)) return command.Fail(EXIT_RUNTIME, error);
  return command.Done();
}
