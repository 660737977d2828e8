// lumatide-host preview: the picture a viewport shows of the texture, as a 16-bit PNG.
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/number_text.h"
#include "app/png_command.h"
#include "standin/png_writer.h"
#include "standin/viewport_display.h"

namespace {
constexpr int MAX_PREVIEW_SIDE = 65535;  // what the bitmap description's 16 bits hold

const char* const INTRO =
    "usage: lumatide-host preview [OPTIONS]\n"
    "\n"
    "Asks the texture for its display handle through a viewport, as the host does to show the\n"
    "texture on shaded objects, and writes the picture the handle holds as a 16-bit RGBA PNG.\n"
    "The preview blends the two colors alone (sub-maps and mapping play no part): pixel\n"
    "(x, y) of an N x N preview is sampled at u = x / N, v = 1 - (y + 0.5) / N, each summed\n"
    "up step by step in 32-bit floats; each channel is clamped to [0, 1] (not a number gives\n"
    "0) and scaled by 65535, truncated; alpha is 65535.\n"
    "\n"
    "  --size N              N x N pixels (default 64), from 1 to 65535\n"
    "  --out FILE.png        the image to write (default lumatide_preview.png), written beside\n"
    "                        FILE under a temporary name and renamed into place\n"
    "  --quiet               print nothing but errors\n";

const char* const OUTRO =
    "\n"
    "Prints the path it wrote. Exit status: 0 done, 1 a runtime failure, 2 a usage error;\n"
    "nothing is written on either failure.\n";
}  // namespace

// Gets the picture by acting as the viewport: the texture is handed a ViewportDisplay, answers
// with a handle, and the image behind that handle is written out. Every failure returns before the
// PNG is written or comes from the writing itself.
int RunPreview(int argc, char** argv) {
  PngCommand command("preview", "lumatide_preview.png");
  int size = 64;
  // Runs inside Parse, while size is still alive. A refused value such as 70000 leaves size at 64
  // and ends the command with a usage error.
  command.Options().Value("--size", [&size](const std::string& v, std::string& error) {
    std::int64_t n = 0;
    if (!ParseInteger(v, 1, MAX_PREVIEW_SIDE, n)) {
      error = "'" + v + "' is not a size from 1 to " + std::to_string(MAX_PREVIEW_SIDE);
      return false;
    }
    size = static_cast<int>(n);
    return true;
  });
  // An empty result means go on; a status of 0 means help was printed, and ends the command as
  // well.
  if (const std::optional<int> status = command.Parse(argc, argv, INTRO, OUTRO)) return *status;

  PluginTexture plugin;
  if (const int status = command.MakeTexture(plugin)) return status;
  // Built only after Parse, so that it gets the size chosen by --size.
  ViewportDisplay viewport(size);
  const DWORD handle = plugin.Map().GetDisplayHandle(command.Time(), viewport);
  // The handle is looked up in the same viewport that was passed to the texture.
  const auto image = viewport.Image(handle);
  // The null test must come first, as the others read the image. The dimensions must match because
  // WritePng16 below is told size x size and gets only a bare pointer: a 32 x 32 image passed as
  // 64 x 64 would be read past its end.
  if (!image || image->width != size || image->height != size) {
    return command.Fail(EXIT_RUNTIME, "the viewport got no " + std::to_string(size) + " x " +
                                          std::to_string(size) +
                                          " preview from the texture (not enough memory?)");
  }
  const PngWriteResult written = WritePng16(command.Out(), size, size, image->pixels.data());
  if (!written.ok) return command.Fail(EXIT_RUNTIME, written.error);
  return command.Done();
}
