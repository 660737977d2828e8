/*
 * Gives texture maps numbered default names and plain defaults for the bump, display and
 * coordinate calls, so a subclass overrides just what it supports.
 */
#include <atomic>
#include <string>

#include "host/mtlbase.h"
#include "host/shading_context.h"

extern "C" const char TEXMAP_CAT_2D[] = "2D Maps";

namespace {
std::atomic<int> mapsMade{0};
}

TextureMap::TextureMap() { SetName(CStr("Map #" + std::to_string(++mapsMade))); }

// The unweighted mean of the channels, alpha left out: (0.9, 0.6, 0.3) gives 0.6.
float TextureMap::EvaluateMono(ShadingContext& sc) {
  const ColorA c = EvaluateColor(sc);
  return (c.r + c.g + c.b) / 3.0f;
}

Vector3 TextureMap::EvaluateBump(ShadingContext&) { return Vector3(); }
int TextureMap::SupportsDisplayTexture() { return 0; }
void TextureMap::ActivateDisplayTexture(int) {}
DWORD_PTR TextureMap::GetDisplayHandle(TimeTick, DisplayHandleMaker&) { return 0; }
void TextureMap::CoordPassThrough1(DWORD) {}
int TextureMap::CoordPassThrough2() { return 3; }
void TextureMap::CoordPassThrough3(DWORD) {}
