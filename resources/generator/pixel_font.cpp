/*
 * Draws text from a table of letter shapes, where '#' marks a set font pixel. DrawPixelText looks
 * up each character with GlyphOf and enlarges its set pixels into square blocks, while
 * PixelTextWidth predicts the result's width so that a caller can center it. Both use the same
 * letter advance and must change together.
 */
#include "resources/generator/pixel_font.h"

#include <array>

namespace {
struct Glyph {
  char letter;
  std::array<std::string_view, GLYPH_HEIGHT> rows;
};

constexpr std::array<Glyph, 8> GLYPHS = {{
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'t', {".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
}};

// Case matters: 'L' is found, 'l' gives null.
const Glyph* GlyphOf(char c) {
  for (const Glyph& glyph : GLYPHS) {
    if (glyph.letter == c) return &glyph;
  }
  return nullptr;
}
}  // namespace

// The last letter has no gap after it: 8 letters at scale 3 take 8 * 6 * 3 - 3 = 141 pixels.
int PixelTextWidth(std::string_view text, int scale) {
  if (text.empty()) return 0;
  return static_cast<int>(text.size()) * (GLYPH_WIDTH + 1) * scale - scale;
}

void DrawPixelText(IndexedImage& image, std::string_view text, int x, int y, int scale,
                   std::uint8_t index) {
  for (char c : text) {
    if (const Glyph* glyph = GlyphOf(c)) {
      for (int row = 0; row < GLYPH_HEIGHT; ++row) {
        for (int column = 0; column < GLYPH_WIDTH; ++column) {
          if (glyph->rows[row][column] != '#') continue;
          for (int dy = 0; dy < scale; ++dy) {
            for (int dx = 0; dx < scale; ++dx) {
              image.Set(x + column * scale + dx, y + row * scale + dy, index);
            }
          }
        }
      }
    }
    // Unknown characters advance too, as PixelTextWidth counts them.
    x += (GLYPH_WIDTH + 1) * scale;
  }
}
