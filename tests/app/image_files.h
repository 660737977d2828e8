#pragma once
// Pictures read back through the libraries that users' tools use: libpng and OpenEXR.
#include <cstdint>
#include <string>
#include <vector>

#include "host/values.h"

struct PngPicture {
  int width = 0, height = 0;
  int bitDepth = 0;
  int channels = 0;
  std::vector<std::uint16_t> samples;  // rows top first, channels in file order
  std::string error;                   // why it could not be read; empty when read

  std::uint16_t At(int x, int y, int channel) const {
    return samples[(static_cast<std::size_t>(y) * width + x) * channels + channel];
  }
};

struct ExrPicture {
  int width = 0, height = 0;
  std::vector<std::string> channels;  // names, as the file lists them
  std::vector<ColorA> pixels;         // rows top first
  std::string error;

  const ColorA& At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
};

PngPicture ReadPng(const std::string& path);
ExrPicture ReadExr(const std::string& path);
