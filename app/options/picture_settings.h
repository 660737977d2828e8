#pragma once
// The options render and animate share for what a picture holds and how its file stores it:
// the channel (color, mono or bump, with the bump's scale and y axis, and a height's range), PNG's depth and sRGB
// encoding and zlib level, and OpenEXR's half floats, compression and ZIP level.
#include <CLI/CLI.hpp>
#include <string>

#include "app/output/image_writer.h"

namespace lumatide_host {

class PictureSettings {
 public:
  void Define(CLI::App& app);
  // An option that does not apply to the channel or to the file's format, as a one-line usage
  // error naming it; "" when they all apply.
  std::string Check(ImageFormat format) const;

  PictureOptions Options() const;

 private:
  PictureOptions options;
  const CLI::Option* bumpScale = nullptr;
  const CLI::Option* normalY = nullptr;
  const CLI::Option* range = nullptr;
  Vector2 rangeValue;
  const CLI::Option* depth = nullptr;
  const CLI::Option* srgb = nullptr;
  const CLI::Option* half = nullptr;
  const CLI::Option* compression = nullptr;
  const CLI::Option* pngLevel = nullptr;
  const CLI::Option* zipLevel = nullptr;
};

}  // namespace lumatide_host
