#pragma once
// Bitmap 110, the panel's banner: the texture's own wave in its default colors, with the
// product's name across it.
#include "resources/generator/indexed_image.h"

constexpr int BANNER_WIDTH = 307;
constexpr int BANNER_HEIGHT = 56;

IndexedImage PaintBanner();
