// OpenEXR output where the build has no OpenEXR library (Windows, for now).
#include "app/output/exr_writer.h"
#include "standin/base/printable_text.h"

bool WritesExr() { return false; }

bool WriteExr(ReplacingFile&, const std::string& path, const PictureOptions&, int, int,
              const PixelBands&, std::string& error) {
  error = "cannot write " + QuotedName(path) + ": this build writes no OpenEXR";
  return false;
}

void SetWriterThreads(int) {}  // no OpenEXR, no threads of its own
