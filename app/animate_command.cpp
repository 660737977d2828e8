// lumatide-host animate: a range of frames, each rendered at its own time to its own file.
#include <limits>
#include <string>

#include "app/commands.h"
#include "app/frame_pattern.h"
#include "app/frame_renderer.h"
#include "app/number_text.h"
#include "app/output_path.h"
#include "app/progress.h"
#include "app/render_settings.h"
#include "app/texture_settings.h"

namespace {
// The defaults stated here are set in RunAnimate (frames 0 to 29 and the pattern parsed at its
// start), so text and code have to change together.
const char* const INTRO =
    "usage: lumatide-host animate [OPTIONS]\n"
    "\n"
    "Renders frames A to B of the Lumatide texture to numbered image files, as 'render' does\n"
    "one picture: frame f at time f * 160 ticks (160 ticks a frame, 30 frames a second),\n"
    "with one UpdateCache per frame. Pixel (x, y) of a W x H frame, y counted from the top\n"
    "row, is shaded at u = (x + 0.5) / W, v = 1 - (y + 0.5) / H, each rounded once to a\n"
    "32-bit float.\n"
    "\n"
    "  --frames A..B         the frames to render, A not after B (default 0..29)\n"
    "  --out PATTERN         the files (default lumatide_%04d.png): %d or %0Nd stands for the\n"
    "                        frame number, %% for a percent sign; .png (8 bits per channel,\n"
    "                        clamped to [0, 1], floor(c * 255 + 0.5)) or .exr (32-bit float,\n"
    "                        unclamped), as for 'render'\n";

const char* const OUTRO =
    "\n"
    "Progress goes to stderr: a bar with frames done, rate and time left on a terminal, a\n"
    "line per frame otherwise. Exit status: 0 done, 1 a runtime failure, 2 a usage error;\n"
    "on a usage error or a bad output path nothing is written.\n";

// The frames whose time fits the host's 32-bit ticks.
constexpr std::int64_t FRAME_LIMIT = std::numeric_limits<TimeTick>::max() / TICKS_PER_FRAME;

// Cuts the text at the first "..": for "3..7" the left part is "3" and the right part, two
// characters further on, is "7". first and last are written only on success, so a refused range
// leaves the caller's values as they were.
bool ParseFrames(const std::string& text, int& first, int& last, std::string& error) {
  const auto dots = text.find("..");
  std::int64_t a = 0, b = 0;
  // The npos test has to come first: npos + 2 wraps round to 1, and the right-hand number would
  // then be read from the middle of the text.
  if (dots == std::string::npos || !ParseInteger(text.substr(0, dots), -FRAME_LIMIT, FRAME_LIMIT, a) ||
      !ParseInteger(text.substr(dots + 2), -FRAME_LIMIT, FRAME_LIMIT, b)) {
    error = "'" + text + "' is not a frame range A..B of whole numbers from " +
            std::to_string(-FRAME_LIMIT) + " to " + std::to_string(FRAME_LIMIT);
    return false;
  }
  // Equal ends pass: "5..5" is a range of one frame.
  if (a > b) {
    error = "the frame range '" + text + "' runs backwards";
    return false;
  }
  first = static_cast<int>(a);
  last = static_cast<int>(b);
  return true;
}
}  // namespace

int RunAnimate(int argc, char** argv) {
  TextureSettings texture(false);
  RenderSettings render;
  int first = 0, last = 29;
  FramePattern pattern;
  std::string error;
  // Parsed before the options are, so that --out replaces this pattern and leaving --out away
  // keeps it.
  pattern.Parse("lumatide_%04d.png", error);
  OptionParser parser;
  parser.Value("--frames", [&](const std::string& v, std::string& error) {
    return ParseFrames(v, first, last, error);
  });
  parser.Value("--out", [&pattern](const std::string& v, std::string& error) {
    return pattern.Parse(v, error);
  });
  render.Register(parser);
  texture.Register(parser);

  if (!parser.Parse(argc, argv, error)) return Fail("animate", EXIT_USAGE, error);
  if (parser.HelpAsked()) {
    std::printf("%s%s%s%s", INTRO, RenderSettings::Help().c_str(), texture.Help().c_str(),
                OUTRO);
    return 0;
  }
  // One format serves the whole run, read from the path of the first frame.
  ImageFormat format;
  if (!ImageFormatOf(pattern.PathOf(first), format)) {
    return Fail("animate", EXIT_USAGE,
                "--out: '" + pattern.PathOf(first) + "' ends in neither .png nor .exr");
  }
  // All paths are checked before the plug-in is set up, so a bad path for the last frame is found
  // before the first is rendered.
  for (int f = first; f <= last; ++f) {
    if (!CheckOutputPath(pattern.PathOf(f), error)) return Fail("animate", EXIT_RUNTIME, error);
  }

  PluginTexture plugin;
  // A status other than 0 means failure and becomes the exit status as it is.
  if (const int status = texture.MakeTexture(plugin, error)) {
    return Fail("animate", status, error);
  }
  FrameRenderer frames(render.width, render.height, render.threads);
  // Both ends count: 0..29 makes 30 frames.
  Progress progress(last - first + 1, Progress::StyleFor(render.quiet, stderr), stderr);
  for (int f = first; f <= last; ++f) {
    const std::string path = pattern.PathOf(f);
    // The product fits because ParseFrames held f within FRAME_LIMIT; frame 29 is rendered at 29 *
    // 160 = 4640 ticks.
    if (!frames.RenderToFile(plugin.Map(), f * TICKS_PER_FRAME, path, format, error)) {
      // The progress display is ended before the error is printed. Frames finished earlier stay on
      // disk, as nothing here removes them.
      progress.Finish();
      return Fail("animate", EXIT_RUNTIME, error);
    }
    progress.FrameDone(f, path);
  }
  progress.Finish();
  return 0;
}
