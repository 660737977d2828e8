#pragma once
// Rendered pictures to files: PNG for viewing, OpenEXR for the exact values.
#include <cstddef>
#include <string>

#include "app/output/picture.h"

namespace lumatide_host {

// The renderer's bump vectors (x, y, z) become, in place, the gradient the file holds: x and y
// scaled by bumpScale, y negated when the picture's y axis points down, and 1 in place of z.
void BumpGradient(ColorA* pixels, std::size_t count, const PictureOptions& options);

// The format of path's extension, .png or .exr in any case; false if it has neither.
bool ImageFormatOf(const std::string& path, ImageFormat& format);

// Writes width x height pixels to a new file beside path, each band as it comes, and renames
// it over path once complete; a large PNG is compressed on threads threads. False with a
// one-line error; path is then left as it was.
bool WriteImage(const std::string& path, ImageFormat format, const PictureOptions& options,
                int width, int height, int threads, const PixelBands& pixels,
                std::string& error);

}  // namespace lumatide_host
