/*
 * Converts parameter values to the units shown to a user and back, through three stateless objects
 * shared by global pointers.
 */
#include "host/paramblock.h"

namespace {
class Color255Dimension : public ParamDimension {
 public:
  const char* DimensionName() override { return "Color (0-255)"; }
  // A component of 0.5 shows as 127.5; nothing is rounded or clamped.
  float Convert(float value) override { return value * 255.0f; }
  float Unconvert(float value) override { return value / 255.0f; }
};

class PlainDimension : public ParamDimension {
 public:
  const char* DimensionName() override { return "Default"; }
  float Convert(float value) override { return value; }
  float Unconvert(float value) override { return value; }
};

// In double precision, so that a whole number of degrees shows as itself.
class AngleDimension : public ParamDimension {
 public:
  const char* DimensionName() override { return "Angle (degrees)"; }
  // The float nearest to pi/2 gives about 90.0000025 in double, which rounds to exactly 90 as a
  // float.
  float Convert(float value) override { return static_cast<float>(value * DEGREES_PER_RADIAN); }
  float Unconvert(float value) override { return static_cast<float>(value / DEGREES_PER_RADIAN); }

 private:
  static constexpr double DEGREES_PER_RADIAN = 180.0 / 3.14159265358979323846;
};

Color255Dimension color255;
AngleDimension angle;
PlainDimension plain;
}  // namespace

ParamDimension* stdColor255Dim = &color255;
// ParamBlock starts its dimension query with this one, so an unanswered parameter shows its value
// unchanged.
ParamDimension* defaultDim = &plain;
ParamDimension* stdAngleDim = &angle;
