/*
 * Gives one color, opaque, at every sample. Evaluation reads the cached member whose address the
 * base receives at construction, not the parameter block, so the cache must hold the wanted time's
 * value first.
 */
#include "standin/maps/solid_map.h"

#include "host/memory_policy.h"
#include "host/shading_context.h"

namespace standin {

namespace {
constexpr const char* COLOR_NAMES[1] = {"Color"};
constexpr BuiltInMap::Kind SOLID_KIND{"Solid", SOLID_MAP_CLASS_ID, 0, COLOR_NAMES,
                                      {&SolidMap::DEFAULT_COLOR, 1}};
}  // namespace

SolidMap::SolidMap() : BuiltInMap(SOLID_KIND, {&color, 1}) {
  ConstructOrRelease(*this, [&] { ResetToDefaults(); });
}

ReferenceTarget* SolidMap::Clone(RemapDir& remap) {
  return CopyInto(new SolidMap(), remap);
}

ColorA SolidMap::EvaluateColor(ShadingContext& sc) {
  // An id of 0 leaves the context's id alone.
  if (const int id = GetGBufferId()) sc.SetGBufferId(id);
  return {color.r, color.g, color.b, 1.0f};
}

void SolidMap::SetColor(Color c, TimeTick t) { SetColor(0, c, t); }

}  // namespace standin
