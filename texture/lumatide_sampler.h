#pragma once
#include "host/uvgen.h"

class Lumatide;

// The callback the coordinate generator evaluates; embedded in its texture.
class LumatideSampler : public UVSampler {
 public:
  ColorA ColorAt(ShadingContext& sc, float u, float v) override;
  ColorA FilteredColorAt(ShadingContext& sc, float u, float v, float du, float dv) override;
  float MonoAt(ShadingContext& sc, float u, float v) override;
  float FilteredMonoAt(ShadingContext& sc, float u, float v, float du, float dv) override;

  Lumatide* owner = nullptr;
};
