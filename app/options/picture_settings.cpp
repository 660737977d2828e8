/*
 * Binds the options of a picture's content and storage to one PictureOptions, then judges them
 * against each other once the command line is parsed. Define must run first: it fills the
 * CLI::Option pointers, null until then, whose count() tells a given option from one left at its
 * default. Check also needs the output's format, so the caller settles that beforehand.
 */
#include "app/options/picture_settings.h"

#include "app/options/options.h"

namespace lumatide_host {

void PictureSettings::Define(CLI::App& app) {
  Bind(app, options::CHANNEL, options.channel);
  bumpScale = Bind(app, options::BUMP_SCALE, options.bumpScale);
  normalY = Bind(app, options::NORMAL_Y_DOWN, options.normalYDown);
  range = Bind(app, options::RANGE, rangeValue);
  depth = Bind(app, options::DEPTH, options.depth);
  srgb = Bind(app, options::SRGB, options.srgb);
  half = Bind(app, options::HALF, options.half);
  compression = Bind(app, options::COMPRESSION, options.compression);
  pngLevel = Bind(app, options::PNG_LEVEL, options.pngLevel);
  zipLevel = Bind(app, options::ZIP_LEVEL, options.zipLevel);
}

PictureOptions PictureSettings::Options() const {
  PictureOptions o = options;
  // The range's two values are copied whether or not the user gave one, so remap alone tells a
  // given range from the default.
  o.remap = range->count() > 0;
  o.rangeLow = rangeValue.x;
  o.rangeHigh = rangeValue.y;
  return o;
}

std::string PictureSettings::Check(ImageFormat format) const {
  const bool bump = options.channel == standin::RenderChannel::BUMP;
  if (!bump && bumpScale->count()) return "--bump-scale: only --channel bump has a bump to scale";
  if (!bump && normalY->count()) return "--normal-y: only --channel bump makes a normal map";
  if (options.channel == standin::RenderChannel::COLOR && range->count()) {
    return "--range: only --channel mono and bump have a height to remap; colors keep their values";
  }
  if (bump && options.srgb) {
    return "--srgb: a normal map holds directions, not colors, and is never sRGB-encoded";
  }
  if (format == ImageFormat::EXR) {
    if (depth->count())
      return "--depth: OpenEXR files hold floats; --depth is for .png (see --half)";
    if (srgb->count()) return "--srgb: OpenEXR files hold linear values; --srgb is for .png";
    if (pngLevel->count()) return "--png-level: for .png; OpenEXR files take --compression";
    // Judged by the compression in force, not by whether --compression was given: --zip-level
    // alone passes if the default compression is zip or zips.
    if (zipLevel->count() && options.compression != ExrCompression::ZIP &&
        options.compression != ExrCompression::ZIPS) {
      return "--zip-level: for --compression zip or zips, the only ones that take a level";
    }
  } else {
    if (half->count()) return "--half: only OpenEXR files hold half floats; --half is for .exr";
    if (compression->count()) return "--compression: for .exr; PNG is always compressed losslessly";
    if (zipLevel->count()) return "--zip-level: for .exr; PNG files take --png-level";
  }
  return "";
}

}  // namespace lumatide_host
