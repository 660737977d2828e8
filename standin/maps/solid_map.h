#pragma once
// The host's solid-color map: one color everywhere, kept in its parameter block so that it
// animates like any parameter.
#include "standin/maps/built_in_map.h"

namespace standin {

class HOST_API SolidMap : public BuiltInMap {
 public:
  static constexpr Color DEFAULT_COLOR = Color(0.5f, 0.5f, 0.5f);

  // Its one reference is the parameter block.
  SolidMap();

  ReferenceTarget* Clone(RemapDir& remap) override;
  ColorA EvaluateColor(ShadingContext& sc) override;

  using BuiltInMap::SetColor;
  // Stores the color at t, and into the cache.
  void SetColor(Color c, TimeTick t);

  Color color;
};

constexpr Class_ID SOLID_MAP_CLASS_ID(0x00000201, 0x4C54534C);

}  // namespace standin
