#pragma once
// OpenEXR files read back through the OpenEXR library, as users' tools read them: the channel
// names and every pixel as stored.
#include <cstddef>
#include <string>
#include <vector>

#include "host/values.h"

struct ExrPicture {
  int width = 0, height = 0;
  std::vector<std::string> channels;  // names, as the file lists them
  std::vector<ColorA> pixels;         // rows top first
  std::string error;

  const ColorA& At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
};

ExrPicture ReadExr(const std::string& path);
