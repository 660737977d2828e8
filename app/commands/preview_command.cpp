/*
 * Asks the texture for its viewport preview and writes that picture to a 16-bit PNG. Run goes from
 * the cheap checks to the costly work: output path, then memory, then loading the plug-in. The
 * texture answers with a handle, which the viewport object turns back into an image; nothing is
 * written unless that image has the size asked for.
 */
#include "app/commands/preview_command.h"

#include <string>

#include "app/cli/exit_status.h"
#include "app/output/image_memory.h"
#include "standin/images/png_writer.h"
#include "standin/images/viewport_display.h"

namespace lumatide_host {

const CommandHelp& PreviewCommand::Help() const {
  static const CommandHelp HELP{
      "Write the preview a viewport shows of the texture to a 16-bit PNG.",
      "Make pictures",
      {{"the default 64 x 64 preview, to lumatide_preview.png", "preview"},
       {"a larger preview with a green High input",
        "preview -s 128 --set high=0.2,0.8,0.4 -o preview.png"}},
      "The texture is asked for its display handle through a viewport, as the host does. The "
      "preview blends the two colors alone (sub-maps and mapping play no part): pixel (x, y) "
      "of an N x N preview is sampled at u = x / N, v = 1 - (y + 0.5) / N; each channel is "
      "clamped to [0, 1] and scaled by 65535, truncated."};
  return HELP;
}

void PreviewCommand::Define(CLI::App& app) {
  command.Define(app);
  Bind(app, options::PREVIEW_SIZE, size);
}

int PreviewCommand::Run() {
  if (const int status = command.CheckOutput()) return status;
  // The texture's bitmap and the display handle's copy of it live at the same time.
  const std::uint64_t bytes = 2 * static_cast<std::uint64_t>(size) * size * sizeof(BMM_Color_64);
  std::string error;
  // The byte count above is widened to 64 bits before it multiplies, so a large size cannot wrap
  // and slip past this test. For size 64 it covers 2 x 64 x 64 = 8192 pixels.
  if (!FitsInMemory("a " + std::to_string(size) + " x " + std::to_string(size) + " preview",
                    bytes, PhysicalMemory(), error)) {
    return command.Fail(EXIT_RUNTIME, error);
  }
  PluginTexture plugin;
  if (const int status = command.MakeTexture(plugin)) return status;
  standin::ViewportDisplay viewport(size);
  const DWORD_PTR handle = plugin.Map().GetDisplayHandle(command.Time(), viewport);
  const auto image = viewport.Image(handle);
  // The size test matters as much as the null test: the PNG writer below gets size and a bare
  // pointer, so a smaller image would be read past its end.
  if (!image || image->width != size || image->height != size) {
    return command.Fail(EXIT_RUNTIME, "the viewport got no " + std::to_string(size) + " x " +
                                          std::to_string(size) +
                                          " preview from the texture (not enough memory?)");
  }
  const standin::PngWriteResult written =
      standin::WritePng16(command.Out(), size, size, image->pixels.data());
  if (!written.ok) return command.Fail(EXIT_RUNTIME, written.error);
  return command.Done();
}

}  // namespace lumatide_host
