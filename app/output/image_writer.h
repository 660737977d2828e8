#pragma once
// Rendered pictures to files: PNG for viewing, OpenEXR for the exact values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/output/picture.h"

namespace lumatide_host {

// The renderer's bump vectors (x, y, z) become, in place, the gradient the file holds: x and y
// scaled by bumpScale (and divided by the range's span where the height is remapped), y negated when the picture's y axis points down, and 1 in place of z;
// where a scaled gradient exceeds float's range, all three are divided alike until it fits,
// so (-x, -y, z) still points along the surface's normal.
void BumpGradient(ColorA* pixels, std::size_t count, const PictureOptions& options);
// Mono heights h become, in place, (h - rangeLow) / (rangeHigh - rangeLow), in double
// precision rounded once.
void RemapHeight(ColorA* pixels, std::size_t count, const PictureOptions& options);

// The format of path's extension, .png or .exr in any case; false if it has neither.
bool ImageFormatOf(const std::string& path, ImageFormat& format);

// Writes width x height pixels to a new file beside path, each band as it comes, and renames
// it over path once complete; a large PNG is compressed on threads threads. False with a
// one-line error; path is then left as it was.
bool WriteImage(const std::string& path, ImageFormat format, const PictureOptions& options,
                int width, int height, int threads, const PixelBands& pixels,
                std::string& error);

// Whether a picture of format goes to its file through WriteImageRows rather than WriteImage:
// its writer renders rows itself, on every thread, as it makes its blocks (OpenEXR's ZIP).
bool WritesRows(ImageFormat format, const PictureOptions& options);

// Writes width x height pixels as WriteImage does, their rows rendered by rows on threads
// threads as the writer asks for them, holding at most about budget bytes of blocks at once.
bool WriteImageRows(const std::string& path, const PictureOptions& options, int width,
                    int height, int threads, const PixelRows& rows, std::uint64_t budget,
                    std::string& error);

}  // namespace lumatide_host
