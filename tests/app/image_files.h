#pragma once
// Pictures read back through the libraries that users' tools use: libpng and OpenEXR.
#include <cstddef>
#include <string>
#include <vector>

#include "host/values.h"
#include "support/png_picture.h"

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
