/*
 * Renders the texture at one time to one image file. The output name decides the format, which
 * Check uses to judge the picture options and Run works out again for the renderer. Run tests the
 * path and the memory before it loads the plug-in, so a hopeless run stops early. Samples that are
 * not numbers cause a warning, not a failure.
 */
#include "app/commands/render_command.h"

#include <cstdint>

#include "app/cli/exit_status.h"
#include "app/loading/parameter_values.h"
#include "app/output/exr_writer.h"
#include "app/output/frame_renderer.h"
#include "app/options/options.h"
#include "standin/base/printable_text.h"
#include "standin/files/replacing_file.h"

namespace lumatide_host {

const CommandHelp& RenderCommand::Help() const {
  // Being static, the help is built once, on the first call, and the summary chosen by WritesExr
  // then stays for the whole run.
  static const CommandHelp HELP{
      WritesExr() ? "Render the texture at one time to a PNG or OpenEXR image."
                  : "Render the texture at one time to a PNG image (this build writes no OpenEXR).",
      "Make pictures",
      {{"the defaults, 512 x 512, to lumatide.png", "render"},
       {"a wide picture with a blue Low input and a slower wave along u",
        "render --width 1024 --height 512 --set low=0.1,0.3,0.9 --set ux-iter=0.2 -o wide.png"},
       {"the exact values at frame 10 of a phase animated over one second",
        "render --key ux-phase@0=0 --key ux-phase@1s=6.28 --frame 10 -o frame10.exr"},
       {"a 16-bit height map", "render --channel mono --depth 16 -o height.png"},
       {"a normal map, its gradient halved",
        "render --channel bump --bump-scale 0.5 -o normal.png"},
       {"half floats, compressed for size", "render --half --compression dwaa -o small.exr"}},
      "Pixel (x, y) of a W x H picture, y counted from the top row, is shaded at "
      "u = (x + 0.5) / W, v = 1 - (y + 0.5) / H, each rounded once to a 32-bit float. The "
      "image is written under a temporary name and renamed into place once complete; on any "
      "error nothing is written. Prints the path it wrote."};
  return HELP;
}

void RenderCommand::Define(CLI::App& app) {
  Bind(app, options::OUT_IMAGE, out);
  render.Define(app);
  picture.Define(app);
  texture.Define(app);
}

std::string RenderCommand::Check() const {
  ImageFormat format;
  ImageFormatOf(out, format);
  // All three checks run before the loop starts, since the list is built first; the order decides
  // only which problem is reported when there are several.
  for (const std::string& problem : {render.Check(), picture.Check(format), texture.Check()}) {
    if (!problem.empty()) return problem;
  }
  return "";
}

int RenderCommand::Run() {
  std::string error;
  ImageFormat format;
  ImageFormatOf(out, format);
  if (!standin::ReplacingFile::Check(out, error)) return Fail("render", EXIT_RUNTIME, error);

  if (!render.CheckMemory(error)) return Fail("render", EXIT_RUNTIME, error);
  PluginTexture plugin;
  if (const int status = texture.MakeTexture(plugin, error)) return Fail("render", status, error);
  FrameRenderer frames(render.Width(), render.Height(), render.Threads(), picture.Options());
  if (!frames.RenderToFile(plugin.Map(), texture.Time(), out, format, error)) {
    return Fail("render", EXIT_RUNTIME, error);
  }
  if (const std::uint64_t bad = frames.NotNumbers()) {
    // Both sides are widened before multiplying: 65536 x 65536 is 4294967296, one more than 32
    // bits can hold. The count of bad pixels is reported against this total.
    const auto pixels = static_cast<std::uint64_t>(render.Width()) * static_cast<std::uint64_t>(render.Height());
    Warn("render", NotNumbersWarning(bad, pixels, "pixels", plugin.Parameters(), texture.Time()));
  }
  // The path goes to stdout only once the file is written, so a script can read it from there;
  // --quiet drops this line but not the warning above.
  if (!render.Quiet()) std::printf("%s\n", standin::Printable(out).c_str());
  return 0;
}

}  // namespace lumatide_host
