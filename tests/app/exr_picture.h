#pragma once
// OpenEXR files read back through the OpenEXR library, as users' tools read them: the channel
// names and every pixel as stored, through its C++ reader or through its C core's.
#include <cstddef>
#include <string>
#include <vector>

#include "host/values.h"

struct ExrPicture {
  int width = 0, height = 0;
  std::vector<std::string> channels;  // names, as the file lists them
  bool half = false;                  // every channel 16-bit float, else every one 32-bit
  int compression = -1;               // the header's Imf::Compression
  int lineOrder = -1;                 // the header's Imf::LineOrder
  int windowX = 0, windowY = 0;       // the data window's first pixel
  bool displayIsData = false;         // the display window is the data window
  std::vector<ColorA> pixels;         // rows top first; a Y channel reads into r
  std::string error;

  const ColorA& At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
};

ExrPicture ReadExr(const std::string& path);
ExrPicture ReadExrThroughCore(const std::string& path);
