#pragma once
// A tiny built-in 5 x 7 pixel font for the banner's lettering; it knows the letters
// of the product's name, and leaves any other character blank.
#include <cstdint>
#include <string_view>

#include "resources/generator/indexed_image.h"

constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_HEIGHT = 7;

// The width in pixels of text drawn at scale (one blank glyph column between letters).
int PixelTextWidth(std::string_view text, int scale);
// Sets the pixels of text, each font pixel a scale x scale block, its top left at (x, y).
void DrawPixelText(IndexedImage& image, std::string_view text, int x, int y, int scale,
                   std::uint8_t index);
