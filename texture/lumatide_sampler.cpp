/*
 * Forwards the coordinate generator's callbacks to the owning texture: color requests go to
 * BlendColor, mono requests to BlendMono. Unfiltered calls pass zero for du and dv, which both
 * blends ignore, so filtered and unfiltered results agree.
 */
#include "texture/lumatide_sampler.h"

#include "texture/lumatide.h"

ColorA LumatideSampler::ColorAt(ShadingContext& sc, float u, float v) noexcept {
  return owner->BlendColor(sc, u, v, 0.0f, 0.0f);
}

ColorA LumatideSampler::FilteredColorAt(ShadingContext& sc, float u, float v, float du,
                                        float dv) noexcept {
  return owner->BlendColor(sc, u, v, du, dv);
}

float LumatideSampler::MonoAt(ShadingContext& sc, float u, float v) noexcept {
  return owner->BlendMono(sc, u, v, 0.0f, 0.0f);
}

float LumatideSampler::FilteredMonoAt(ShadingContext& sc, float u, float v, float du,
                                      float dv) noexcept {
  return owner->BlendMono(sc, u, v, du, dv);
}
