#pragma once
// Device-independent bitmaps of an indexed picture: 8 bits per pixel, 256-entry palette,
// uncompressed, rows bottom-up and padded to 4 bytes.
#include <cstdint>
#include <span>
#include <vector>

#include "resources/generator/indexed_image.h"

// The bitmap as a bitmap resource holds it: info header, palette, pixel rows.
std::vector<std::uint8_t> DibBytes(const IndexedImage& image);
// The .bmp file of a bitmap resource: the file header in front of it.
std::vector<std::uint8_t> BmpFileBytes(std::span<const std::uint8_t> dib);
