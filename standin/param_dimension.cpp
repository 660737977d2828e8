/*
 * Converts parameter values by a fixed rule: one dimension scales by 255, the other leaves values
 * alone, and both are shared stateless objects reached through global pointers.
 */
#include "host/paramblock.h"

namespace {
class Color255Dimension : public ParamDimension {
 public:
  const char* DimensionName() override { return "Color (0-255)"; }
  // Nothing is rounded: 0.5 becomes 127.5.
  float Convert(float value) override { return value * 255.0f; }
  float Unconvert(float value) override { return value / 255.0f; }
};

class PlainDimension : public ParamDimension {
 public:
  const char* DimensionName() override { return "Default"; }
  float Convert(float value) override { return value; }
  float Unconvert(float value) override { return value; }
};

Color255Dimension color255;
PlainDimension plain;
}  // namespace

ParamDimension* stdColor255Dim = &color255;
ParamDimension* defaultDim = &plain;
