#pragma once
// Rendered pictures as PNG: 8 or 16 bits a sample, each as a frame buffer holds it
// (FrameBufferChannel), compressed on threads threads when large.
#include <string>

#include "app/output/picture.h"

namespace lumatide_host {

// Writes width x height pixels to a new file beside path, each band as it comes, and renames
// it over path once complete. False with a one-line error; path is then left as it was.
bool WritePngImage(const std::string& path, const PictureOptions& options, int width,
                   int height, int threads, const PixelBands& pixels, std::string& error);

}  // namespace lumatide_host
