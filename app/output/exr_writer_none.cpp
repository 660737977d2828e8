// OpenEXR output where the build has no OpenEXR library (Windows, for now).
#include "app/output/exr_writer.h"
#include "standin/base/printable_text.h"

namespace lumatide_host {

bool WritesExr() { return false; }

bool WriteExr(standin::ReplacingFile&, const std::string& path, const PictureOptions&, int, int,
              const PixelBands&, std::string& error) {
  error = "cannot write " + standin::QuotedName(path) + ": this build writes no OpenEXR";
  return false;
}

bool WritesExrBlocks(const PictureOptions&) { return false; }

bool WriteExrBlocks(standin::ReplacingFile& file, const std::string& path,
                    const PictureOptions& options, int width, int height, int,
                    const PixelRows&, std::uint64_t, std::string& error) {
  return WriteExr(file, path, options, width, height, PixelBands{}, error);
}

void SetWriterThreads(int) {}  // no OpenEXR, no threads of its own

}  // namespace lumatide_host
