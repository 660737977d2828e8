#pragma once
// Renders a channel of a texture at a time into an image file, reusing one picture buffer for
// every frame.
#include <cstdint>
#include <string>
#include <vector>

#include "app/image_writer.h"
#include "host/mtlbase.h"
#include "standin/renderer.h"

class FrameRenderer {
 public:
  FrameRenderer(int width, int height, int threads, const PictureOptions& options = {});
  // The memory a width x height frame takes.
  static std::uint64_t BytesFor(int width, int height);
  // False with a one-line error when memory runs out or the file cannot be written.
  bool RenderToFile(TextureMap& map, TimeTick t, const std::string& path, ImageFormat format,
                    std::string& error);

 private:
  int width, height;
  PictureOptions options;
  Renderer renderer;
  std::vector<ColorA> pixels;
};
