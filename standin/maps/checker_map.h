#pragma once
// The host's checker map: two colors in squares, two by two per tile of its own coordinate
// generator. Both colors live in its parameter block, so they animate like any parameter.
#include "host/uvgen.h"
#include "standin/maps/built_in_map.h"

namespace standin {

class HOST_API CheckerMap : public BuiltInMap {
 public:
  static constexpr int COLOR_COUNT = 2;
  static constexpr Color DEFAULT_COLORS[COLOR_COUNT] = {Color(0.0f, 0.0f, 0.0f),
                                                        Color(1.0f, 1.0f, 1.0f)};

  CheckerMap();

  CStr SubAnimName(int i) override;
  // 0: the coordinate generator, 1: the parameter block.
  ReferenceTarget* GetReference(int i) override;
  void SetReference(int i, ReferenceTarget* target) override;
  ReferenceTarget* Clone(RemapDir& remap) override;

  unsigned int CoordRequirements(int i) override;
  // The same generator, reset; a new block holding the default colors at time 0.
  void ResetToDefaults() override;

  ColorA EvaluateColor(ShadingContext& sc) override;
  float EvaluateMono(ShadingContext& sc) override;

  // The color of the square at (u, v): 0 where both coordinates fall in an even half-tile
  // or both in an odd one.
  const Color& ColorAt(float u, float v) const;

  UVGen* coordGen = nullptr;
  Color color[COLOR_COUNT];

 private:
  void UpdateOwnCache(TimeTick t, Interval& valid) override;

  class Sampler : public UVSampler {
   public:
    explicit Sampler(CheckerMap* owner) : owner(owner) {}
    ColorA ColorAt(ShadingContext& sc, float u, float v) override;
    ColorA FilteredColorAt(ShadingContext& sc, float u, float v, float du, float dv) override;
    float MonoAt(ShadingContext& sc, float u, float v) override;
    float FilteredMonoAt(ShadingContext& sc, float u, float v, float du, float dv) override;

   private:
    CheckerMap* owner;
  };
  Sampler sampler{this};
};

constexpr Class_ID CHECKER_MAP_CLASS_ID(0x00000200, 0x4C54434B);

}  // namespace standin
