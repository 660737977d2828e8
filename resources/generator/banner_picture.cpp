/*
 * Paints the banner as an indexed image in two layers: a wave whose value at each pixel picks a
 * palette entry, then the lettering over it. Palette and pixels share one scale: RampFactor turns
 * an entry into a wave factor to color the palette, and RampEntryOf goes the other way for each
 * pixel. Colors, phases and iteration values come from the texture's parameter defaults, so
 * changing one of those defaults changes the banner too.
 */
#include "resources/generator/banner_picture.h"

#include <cmath>

#include "host/float_convert.h"
#include "resources/generator/pixel_font.h"
#include "texture/lumatide_params.h"

namespace {
// Palette: a ramp over the wave factor's range [-2, 2], then the lettering's two colors.
constexpr int RAMP_ENTRIES = 254;
constexpr std::uint8_t SHADOW_INDEX = 254;
constexpr std::uint8_t LETTER_INDEX = 255;
constexpr int LETTER_SCALE = 3;

std::uint8_t ToByte(float channel) {
  // Extrapolated blends leave [0, 1]; the display clamps them.
  const double clamped = channel < 0.0f ? 0.0 : channel > 1.0f ? 1.0 : channel;
  std::int64_t byte = 0;
  TruncateToInt64(clamped * 255.0 + 0.5, byte);
  return static_cast<std::uint8_t>(byte);
}

// t = 0 gives the high color and t = 1 the low one. The ramp runs past both, so at t = -2 a
// channel is 3 * high - 2 * low before ToByte clamps it.
PaletteEntry BlendAt(float t) {
  const Color high = LUMATIDE_PARAMS[PARAM_HIGH].defaultColor;
  const Color low = LUMATIDE_PARAMS[PARAM_LOW].defaultColor;
  return {ToByte((1 - t) * high.r + t * low.r), ToByte((1 - t) * high.g + t * low.g),
          ToByte((1 - t) * high.b + t * low.b)};
}

float RampFactor(int entry) {
  return -2.0f + 4.0f * static_cast<float>(entry) / (RAMP_ENTRIES - 1);
}

// Rounds to the nearest entry: t = 0 gives 126.5 + 0.5 = 127, and t = 2 gives 253. The clamp keeps
// the wave off the two lettering entries above the ramp.
std::uint8_t RampEntryOf(double t) {
  std::int64_t entry = 0;
  TruncateToInt64((t + 2.0) / 4.0 * (RAMP_ENTRIES - 1) + 0.5, entry);
  return static_cast<std::uint8_t>(entry < 0               ? 0
                                   : entry >= RAMP_ENTRIES ? RAMP_ENTRIES - 1
                                                           : entry);
}
}  // namespace

IndexedImage PaintBanner() {
  IndexedImage image(BANNER_WIDTH, BANNER_HEIGHT);
  for (int i = 0; i < RAMP_ENTRIES; ++i) image.palette[i] = BlendAt(RampFactor(i));
  image.palette[SHADOW_INDEX] = {40, 8, 32};
  image.palette[LETTER_INDEX] = {255, 255, 255};

  // Square pixels, v = 0 at the bottom edge and 1 at the top, as on a mapped surface.
  const double uxPhase = LUMATIDE_PARAMS[PARAM_UX_PHASE].defaultValue;
  const double uxIter = LUMATIDE_PARAMS[PARAM_UX_ITER].defaultValue;
  const double vyPhase = LUMATIDE_PARAMS[PARAM_VY_PHASE].defaultValue;
  const double vyIter = LUMATIDE_PARAMS[PARAM_VY_ITER].defaultValue;
  for (int y = 0; y < BANNER_HEIGHT; ++y) {
    const double v = (BANNER_HEIGHT - 1 - y + 0.5) / BANNER_HEIGHT;
    for (int x = 0; x < BANNER_WIDTH; ++x) {
      const double u = (x + 0.5) / BANNER_HEIGHT;
      image.Set(x, y, RampEntryOf(std::sin(u / uxIter + uxPhase) + std::cos(v / vyIter + vyPhase)));
    }
  }

  constexpr std::string_view NAME = "Lumatide";
  const int left = (BANNER_WIDTH - PixelTextWidth(NAME, LETTER_SCALE)) / 2;
  const int top = (BANNER_HEIGHT - GLYPH_HEIGHT * LETTER_SCALE) / 2;
  // A dark outline keeps the letters readable over the bright parts of the wave.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx)
      DrawPixelText(image, NAME, left + dx, top + dy + 1, LETTER_SCALE, SHADOW_INDEX);
  }
  // Drawn last, so the letters cover the outline copies they overlap.
  DrawPixelText(image, NAME, left, top, LETTER_SCALE, LETTER_INDEX);
  return image;
}
