#pragma once
// A picture of palette indices, rows top to bottom, with its 256-entry palette.
#include <array>
#include <cstdint>
#include <vector>

struct PaletteEntry {
  std::uint8_t red = 0, green = 0, blue = 0;
};

struct IndexedImage {
  IndexedImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h)) {}

  // Points outside the picture are ignored, so drawing may run over the edges.
  void Set(int x, int y, std::uint8_t index) {
    if (x >= 0 && x < width && y >= 0 && y < height)
      pixels[static_cast<std::size_t>(y * width + x)] = index;
  }
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }

  int width;
  int height;
  std::array<PaletteEntry, 256> palette{};
  std::vector<std::uint8_t> pixels;
};
