/*
 * Turns rendered pixels into the values a file stores and sends them to the writer of the chosen
 * format. The in-place conversions treat each pixel on its own, so a run of any length can be
 * converted, but only once, since a second pass would scale it again. PNG goes whole to its own
 * writer, while both OpenEXR paths write through a ReplacingFile.
 */
#include "app/output/image_writer.h"

#include <cfloat>
#include <cmath>

#include "app/output/exr_writer.h"
#include "app/output/output_path.h"
#include "app/output/png_image_writer.h"
#include "standin/base/printable_text.h"
#include "standin/files/replacing_file.h"

namespace lumatide_host {

// On false, format keeps the value it had.
bool ImageFormatOf(const std::string& path, ImageFormat& format) {
  const std::string ext = ExtensionOf(path);
  if (ext == ".png") {
    format = ImageFormat::PNG;
  } else if (ext == ".exr") {
    format = ImageFormat::EXR;
  } else {
    return false;
  }
  return true;
}

void BumpGradient(ColorA* pixels, std::size_t count, const PictureOptions& options) {
  // The gradient of the remapped height (h - low) / (high - low).
  const double span = options.remap ? static_cast<double>(options.rangeHigh) - options.rangeLow : 1.0;
  // With bumpScale 2 and a range of -1 to 3 the span is 4 and sx 0.5, so a slope of 3 is stored as
  // 1.5.
  const double sx = options.bumpScale / span, sy = options.normalYDown ? -sx : sx;
  for (ColorA* p = pixels; p != pixels + count; ++p) {
    const double gx = p->r * sx, gy = p->g * sy;
    // A gradient beyond float's range keeps its direction: the vector is shortened as a whole.
    const double beyond = std::fmax(std::fabs(gx), std::fabs(gy)) / FLT_MAX;
    // fmax passes over a NaN, and with two of them the comparison is false and k is 1, so a NaN
    // stays in its own channel.
    const double k = beyond > 1.0 ? beyond : 1.0;
    *p = {static_cast<float>(gx / k), static_cast<float>(gy / k), static_cast<float>(1.0 / k),
          1.0f};
  }
}

// With a range of -1 to 3, height 1 becomes 0.5. Heights outside the range leave [0, 1] unclamped,
// and alpha is not touched.
void RemapHeight(ColorA* pixels, std::size_t count, const PictureOptions& options) {
  const double low = options.rangeLow, span = static_cast<double>(options.rangeHigh) - low;
  for (ColorA* p = pixels; p != pixels + count; ++p) {
    const auto h = static_cast<float>((p->r - low) / span);
    p->r = p->g = p->b = h;
  }
}

bool WriteImage(const std::string& path, ImageFormat format, const PictureOptions& options,
                int width, int height, int threads, const PixelBands& pixels,
                std::string& error) {
  if (width <= 0 || height <= 0 || pixels.rows <= 0 || !pixels.band) {
    error = "cannot write " + standin::QuotedName(path) + ": the picture is empty";
    return false;
  }
  if (format == ImageFormat::PNG) {
    return WritePngImage(path, options, width, height, threads, pixels, error);
  }
  standin::ReplacingFile file(path);
  // The chain stops at the first failure, so Commit is reached only after a complete write.
  return file.Open(error) && WriteExr(file, path, options, width, height, pixels, error) &&
         file.Commit(error);
}

bool WritesRows(ImageFormat format, const PictureOptions& options) {
  return format == ImageFormat::EXR && WritesExrBlocks(options);
}

bool WriteImageRows(const std::string& path, const PictureOptions& options, int width,
                    int height, int threads, const PixelRows& rows, std::uint64_t budget,
                    std::string& error) {
  // Refused before the file is opened; calling an empty rows function would throw.
  if (width <= 0 || height <= 0 || !rows) {
    error = "cannot write " + standin::QuotedName(path) + ": the picture is empty";
    return false;
  }
  standin::ReplacingFile file(path);
  return file.Open(error) &&
         WriteExrBlocks(file, path, options, width, height, threads, rows, budget, error) &&
         file.Commit(error);
}

}  // namespace lumatide_host
