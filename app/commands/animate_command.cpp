#include "app/commands/animate_command.h"

#include <cstdint>

#include "app/cli/exit_status.h"
#include "app/loading/parameter_values.h"
#include "app/output/frame_renderer.h"
#include "app/options/options.h"
#include "app/output/output_path.h"
#include "app/output/progress.h"
#include "standin/files/replacing_file.h"

namespace lumatide_host {

const CommandHelp& AnimateCommand::Help() const {
  static const CommandHelp HELP{
      "Render a range of frames of the texture to numbered image files.",
      "Make pictures",
      {{"frames 0 to 29 of the defaults, lumatide_0000.png to lumatide_0029.png", "animate"},
       {"two seconds of a moving wave, 256 x 256, into the folder frames",
        "animate --frames 0..59 -s 256 --key ux-phase@0=0 --key ux-phase@9600=6.2832 "
        "-o 'frames/wave_%04d.png'"}},
      "Frame f is rendered at time f x 4800 / fps ticks (--fps, 30 frames a second by "
      "default: 160 ticks a frame), each with its own "
      "UpdateCache, as 'render' renders one picture. Progress goes to stderr: a bar with "
      "frames done, rate and time left on a terminal, a line per frame otherwise."};
  return HELP;
}

// Every frame must have a time, and its file name fit what its folder allows; the longest
// number is that of the first or the last frame.
std::string AnimateCommand::Check() const {
  if (std::string problem = render.Check(); !problem.empty()) return problem;
  TimeTick t = 0;
  for (const int f : {frames.first, frames.last}) {
    if (!FrameTicks(f, texture.FramesPerSecond(), t)) {
      return "--frames: " + BeyondTimeLine(FrameAtRate(f, texture.FramesPerSecond()));
    }
  }
  ImageFormat format;
  ImageFormatOf(pattern.PathOf(frames.first), format);
  if (std::string problem = picture.Check(format); !problem.empty()) return problem;
  if (std::string problem = texture.Check(); !problem.empty()) return problem;
  const std::string a = pattern.PathOf(frames.first), b = pattern.PathOf(frames.last);
  const bool firstLonger = a.size() >= b.size();
  std::string why;
  if (PathFits(firstLonger ? a : b, why)) return "";
  return "--out: the name of frame " + std::to_string(firstLonger ? frames.first : frames.last) +
         " cannot be formed: " + why;
}

void AnimateCommand::Define(CLI::App& app) {
  Bind(app, options::OUT_FRAMES, pattern);
  render.Define(app);
  picture.Define(app);
  Bind(app, options::FRAMES, frames);
  texture.Define(app);
}

int AnimateCommand::Run() {
  std::string error;
  ImageFormat format;
  ImageFormatOf(pattern.PathOf(frames.first), format);
  // A frame number in the folder part gives every frame its own folder: each is checked, so a
  // missing one stops the run before its first frame rather than part way. Otherwise the
  // frames share the first one's folder, and each file meets the same checks as it is written.
  const std::int64_t count = frames.Count();
  const std::int64_t checked = pattern.NumberedFolders() ? count : 1;
  for (std::int64_t i = 0; i < checked; ++i) {
    if (!standin::ReplacingFile::Check(pattern.PathOf(static_cast<int>(frames.first + i)),
                                       error)) {
      return Fail("animate", EXIT_RUNTIME, error);
    }
  }

  if (!render.CheckMemory(error)) return Fail("animate", EXIT_RUNTIME, error);
  PluginTexture plugin;
  if (const int status = texture.MakeTexture(plugin, error)) {
    return Fail("animate", status, error);
  }
  FrameRenderer renderer(render.Width(), render.Height(), render.Threads(), picture.Options());
  Progress progress(count, Progress::StyleFor(render.Quiet(), stderr), stderr);
  progress.Start();
  std::int64_t badFrames = 0;
  TimeTick firstBad = 0;  // the time of the first frame with samples that are not numbers
  // Counted in 64 bits: an int counter would pass the last frame of int's range by wrapping.
  for (std::int64_t i = 0; i < count; ++i) {
    const int f = static_cast<int>(frames.first + i);
    const std::string path = pattern.PathOf(f);
    TimeTick t = 0;
    FrameTicks(f, texture.FramesPerSecond(), t);  // in range: Check saw to it
    if (!renderer.RenderToFile(plugin.Map(), t, path, format, error)) {
      progress.Finish();
      return Fail("animate", EXIT_RUNTIME, error);
    }
    if (renderer.NotNumbers() && badFrames++ == 0) firstBad = t;
    progress.FrameDone(f, path);
  }
  progress.Finish();
  if (badFrames) {
    Warn("animate", NotNumbersWarning(static_cast<std::uint64_t>(badFrames),
                                      static_cast<std::uint64_t>(count), "frames",
                                      plugin.Parameters(), firstBad));
  }
  return 0;
}

}  // namespace lumatide_host
