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

void SetWriterThreads(int) {}  // no OpenEXR, no threads of its own

}  // namespace lumatide_host
