/*
 * Settles a picture's sides, given as one size or as a width and a height, by whether each option
 * was given rather than by its value, so Define and the parsing of the command line must come
 * before the other calls.
 */
#include "app/options/render_settings.h"

#include "app/output/frame_renderer.h"
#include "app/output/image_memory.h"
#include "app/options/options.h"

namespace lumatide_host {

void RenderSettings::Define(CLI::App& app) {
  sizeOption = Bind(app, options::SIZE, size);
  widthOption = Bind(app, options::WIDTH, width);
  heightOption = Bind(app, options::HEIGHT, height);
  Bind(app, options::QUIET, quiet);
  Bind(app, options::THREADS, threads);
}

std::string RenderSettings::Check() const {
  if (!sizeOption->count()) return "";
  const bool w = widthOption->count(), h = heightOption->count();
  // The size stands in for the side not given: --size 512 --width 300 means 300 x 512, so the hint
  // is to drop --size and give --height 512.
  const std::string side = std::to_string(size);
  if (w && h) return "--size, --width and --height all set the picture's sides: drop --size";
  if (w) return "--size and --width both set the width: drop --size and give --height " + side;
  if (h) return "--size and --height both set the height: drop --size and give --width " + side;
  return "";
}

int RenderSettings::Width() const { return sizeOption->count() ? size : width; }
int RenderSettings::Height() const { return sizeOption->count() ? size : height; }

bool RenderSettings::CheckMemory(std::string& error) const {
  const int w = Width(), h = Height();
  return FitsInMemory("a " + std::to_string(w) + " x " + std::to_string(h) + " picture",
                      FrameRenderer::BytesFor(w, h), PhysicalMemory(), error);
}

}  // namespace lumatide_host
