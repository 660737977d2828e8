#pragma once
// 16-bit RGBA PNG files, written through libpng.
#include <string>

#include "host/bitmap.h"

struct PngWriteResult {
  bool ok = false;
  std::string error;  // one line saying what failed, when not ok
};

// Writes width x height pixels, rows top first, to path. The picture goes to a new file beside
// path that is renamed over it once complete, so a failed write leaves no partial file.
HOST_API PngWriteResult WritePng16(const std::string& path, int width, int height,
                                   const BMM_Color_64* pixels);
