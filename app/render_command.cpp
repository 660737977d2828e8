// lumatide-host render: the texture at one time, to one image file.
#include <string>

#include "app/commands.h"
#include "app/frame_renderer.h"
#include "app/output_path.h"
#include "app/render_settings.h"
#include "app/texture_settings.h"

namespace {
const char* const INTRO =
    "usage: lumatide-host render [OPTIONS]\n"
    "\n"
    "Renders the Lumatide texture to an image file. The plug-in is loaded through the class\n"
    "registry and a texture is made by its class descriptor; the --set and --key values go\n"
    "into its parameter block; UpdateCache runs once at the render time, then EvaluateColor\n"
    "once per pixel.\n"
    "\n"
    "The picture is a unit plane seen head-on. Pixel (x, y) of a W x H picture, y counted\n"
    "from the top row, is shaded at\n"
    "    u = (x + 0.5) / W,   v = 1 - (y + 0.5) / H,\n"
    "each computed in double precision and rounded once to a 32-bit float, with the\n"
    "derivatives du = 1 / W and dv = 1 / H.\n"
    "\n";

const char* const OUT_HELP =
    "  --out FILE            the image to write (default lumatide.png), by its extension:\n"
    "                        .png  8 bits per channel, RGBA, as a frame buffer holds them:\n"
    "                              each channel clamped to [0, 1] (not a number gives 0),\n"
    "                              then floor(c * 255 + 0.5) in double precision\n"
    "                        .exr  OpenEXR, 32-bit float RGBA: exactly what EvaluateColor\n"
    "                              returned, unclamped\n"
    "                        The image is written beside FILE under a temporary name and\n"
    "                        renamed into place once complete.\n";

const char* const OUTRO =
    "\n"
    "Prints the path it wrote. Exit status: 0 done, 1 a runtime failure (nothing written),\n"
    "2 a usage error (nothing written).\n";

// Checks the output's extension when it is given, so a wrong one stops before any work.
bool TakeImagePath(const std::string& value, std::string& path, std::string& error) {
  ImageFormat format;
  // Only the verdict counts here. RunRender works the format out again from the final path, which
  // may be the default one.
  if (!ImageFormatOf(value, format)) {
    error = "'" + value + "' ends in neither .png nor .exr";
    return false;
  }
  path = value;
  return true;
}
}  // namespace

// Registers three sets of options on one parser, then checks the output path, makes the texture
// and renders it to the file. Failures in the arguments give the usage status; those in the path
// or the rendering give the runtime one.
int RunRender(int argc, char** argv) {
  TextureSettings texture(true);
  RenderSettings render;
  // This default skips TakeImagePath, so it must itself end in an extension that ImageFormatOf
  // knows.
  std::string out = "lumatide.png";
  OptionParser parser;
  render.Register(parser);
  // A refused path leaves out unchanged and passes the error on to the parser.
  parser.Value("--out", [&out](const std::string& v, std::string& error) {
    return TakeImagePath(v, out, error);
  });
  texture.Register(parser);

  std::string error;
  if (!parser.Parse(argc, argv, error)) return Fail("render", EXIT_USAGE, error);
  // Help is answered before the output path is checked, so it prints even where the default file
  // could not be written.
  if (parser.HelpAsked()) {
    std::printf("%s%s%s%s%s", INTRO, OUT_HELP, RenderSettings::Help().c_str(),
                texture.Help().c_str(), OUTRO);
    return 0;
  }
  ImageFormat format;
  // The result can be ignored: out is either the default .png name or a path that TakeImagePath
  // has already accepted.
  ImageFormatOf(out, format);
  if (!CheckOutputPath(out, error)) return Fail("render", EXIT_RUNTIME, error);

  PluginTexture plugin;
  // MakeTexture tells the two kinds of failure apart itself: an unknown parameter name gives the
  // usage status, a plug-in that does not load the runtime one.
  if (const int status = texture.MakeTexture(plugin, error)) return Fail("render", status, error);
  // Built after parsing, since the size and thread count are passed by value of the settings at
  // this point.
  FrameRenderer frames(render.width, render.height, render.threads);
  if (!frames.RenderToFile(plugin.Map(), texture.Time(), out, format, error)) {
    return Fail("render", EXIT_RUNTIME, error);
  }
  // The path goes to standard output only once the file has been rendered, so a script can take a
  // printed path as a finished picture.
  if (!render.quiet) std::printf("%s\n", out.c_str());
  return 0;
}
