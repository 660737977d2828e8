/*
 * Renders the texture on a lit object into a square buffer in memory and writes that buffer as a
 * PNG. PngCommand supplies what it needs around the rendering: the output path, the texture, the
 * time and the error reporting. Run goes from the cheap checks to the expensive steps, so a bad
 * path or too large a size ends it before the plug-in is loaded or a pixel is computed.
 */
#include "app/commands/sample_command.h"

#include <new>
#include <string>
#include <vector>

#include "app/cli/exit_status.h"
#include "app/output/color_rows.h"
#include "app/output/picture.h"
#include "app/loading/parameter_values.h"
#include "app/output/image_memory.h"
#include "app/output/not_number_pixels.h"
#include "standin/images/png_writer.h"

namespace lumatide_host {

const CommandHelp& SampleCommand::Help() const {
  static const CommandHelp HELP{
      "Render the texture on the material editor's lit sample object to a PNG.",
      "Make pictures",
      {{"the sample sphere, 512 x 512, to lumatide_sample.png", "sample"},
       {"a cube with a checker High input and a stronger relief",
        "sample --object cube --map high=checker --bump-scale 3 -o cube.png"},
       {"a quick small ball at frame 10", "sample -s 128 --samples 1 -t 10f -o ball.png"}},
      "Each ray meets the object exactly; the texture is asked for EvaluateColor and, unless "
      "--bump-scale is 0, EvaluateBump at the point, as a renderer asks, with the (u, v) of the "
      "object's surface and their change across the pixel. The relief tilts the normal to "
      "normalize(N - S bump). Lighting, in linear light: a white key light above left, a fill "
      "from the right at 0.3, ambient 0.08, Lambert plus a Blinn-Phong highlight (0.35, "
      "exponent 40); a dark checker behind. The image is written under a temporary name and "
      "renamed into place once complete; on any error nothing is written. Prints the path it "
      "wrote."};
  return HELP;
}

// The bound members are what Run reads later. The nested command adds its own options first, to
// the same app.
void SampleCommand::Define(CLI::App& app) {
  command.Define(app);
  Bind(app, options::SAMPLE_SIZE, size);
  Bind(app, options::OBJECT, settings.object);
  Bind(app, options::CAMERA, settings.camera);
  Bind(app, options::SAMPLES, settings.samples);
  Bind(app, options::BUMP_SCALE, settings.bumpScale);
  Bind(app, options::THREADS, threads);
}

// A nonzero status from any step is returned at once as the exit status.
int SampleCommand::Run() {
  if (const int status = command.CheckOutput()) return status;
  const std::string what = "a " + std::to_string(size) + " x " + std::to_string(size) + " sample";
  // Widened before multiplying, so that a large size cannot overflow int: 50000 x 50000 is already
  // 2.5 billion pixels.
  const std::uint64_t bytes = static_cast<std::uint64_t>(size) * size * sizeof(ColorA);
  std::string error;
  // Compares the need with the machine's memory before allocating, as an allocation larger than
  // that may succeed at first and fail only when the pages are touched.
  if (!FitsInMemory(what, bytes, PhysicalMemory(), error)) return command.Fail(EXIT_RUNTIME, error);
  std::vector<ColorA> pixels;
  try {
    // The renderer writes through a bare pointer, so the buffer must have its full size before
    // Render is called.
    pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return command.Fail(EXIT_RUNTIME, "no memory for " + what);
  }
  PluginTexture plugin;
  if (const int status = command.MakeTexture(plugin)) return status;
  standin::SampleRenderer(threads).Render(plugin.Map(), command.Time(), settings, size, size,
                                          pixels.data());
  // Pixels that are not numbers bring a warning with their count, but the picture is still written
  // and the status stays that of success.
  if (const std::uint64_t bad = NotNumberPixels(pixels.data(), pixels.size())) {
    Warn("sample", NotNumbersWarning(bad, pixels.size(), "pixels", plugin.Parameters(), command.Time()));
  }
  standin::PngLayout layout;
  // The picture is square, so the one size serves as width and height, here as in the Render call.
  layout.width = layout.height = size;
  layout.threads = threads;
  const standin::PngWriteResult written =
      standin::WritePng(command.Out(), layout, ColorRows(pixels.data(), size, true));
  if (!written.ok) return command.Fail(EXIT_RUNTIME, written.error);
  return command.Done();
}

}  // namespace lumatide_host
