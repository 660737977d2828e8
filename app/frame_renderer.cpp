/*
 * Renders one frame into a buffer kept between frames, turns it into scaled gradients when the
 * channel is bump, and passes it to the image writer.
 */
#include "app/frame_renderer.h"

#include <new>

FrameRenderer::FrameRenderer(int w, int h, int threads, const PictureOptions& options)
    : width(w), height(h), options(options), renderer(threads) {
  SetWriterThreads(threads);
}

std::uint64_t FrameRenderer::BytesFor(int w, int h) {
  // Widened before multiplying: 50000 x 50000 pixels would already overflow an int.
  return static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * sizeof(ColorA);
}

bool FrameRenderer::RenderToFile(TextureMap& map, TimeTick t, const std::string& path,
                                 ImageFormat format, std::string& error) {
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  try {
    // Allocates on the first frame; later ones have the same size and reuse the memory.
    pixels.resize(count);
  } catch (const std::bad_alloc&) {
    error = "not enough memory for " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels";
    return false;
  }
  renderer.Render(map, t, width, height, pixels.data(), options.channel);
  if (options.channel == RenderChannel::BUMP) BumpGradient(pixels.data(), count, options);
  return WriteImage(path, format, options, width, height, pixels.data(), error);
}
