/*
 * Lets the coordinate generator call back into the texture's blend: Lumatide passes its sampler to
 * coordGen, which supplies u and v.
 */
#pragma once
#include "host/uvgen.h"

class Lumatide;

// The callback the coordinate generator evaluates; embedded in its texture.
class LumatideSampler : public UVSampler {
 public:
  ColorA ColorAt(ShadingContext& sc, float u, float v) noexcept override;
  ColorA FilteredColorAt(ShadingContext& sc, float u, float v, float du,
                         float dv) noexcept override;
  float MonoAt(ShadingContext& sc, float u, float v) noexcept override;
  float FilteredMonoAt(ShadingContext& sc, float u, float v, float du,
                       float dv) noexcept override;

  // Set by the Lumatide constructor to the texture that embeds this sampler; not owned.
  Lumatide* owner = nullptr;
};
