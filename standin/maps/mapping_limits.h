#pragma once
// The values a user may give the standard coordinate generator's parameters, in its block's
// order (Offset U, Offset V, Tiling U, Tiling V, Angle) and as they are shown (the angle in
// degrees): its page's spinners keep to them and the host program refuses others, so the two
// agree. A tiling is above 0, its smallest the smallest the page's field shows; every bound
// lies far beyond any mapping a user sets. Scene files keep whatever they hold.
namespace standin {

struct MappingLimits {
  static constexpr float LIMIT = 100000.0f;
  static constexpr float MIN_TILING = 0.001f;

  // The tilings' places in the block (StdUVGen checks that they are its own).
  static constexpr int U_TILING = 2, V_TILING = 3;

  float minimum, maximum;

  constexpr bool Holds(float v) const { return v >= minimum && v <= maximum; }

  static constexpr MappingLimits Of(int param) {
    return param == U_TILING || param == V_TILING ? MappingLimits{MIN_TILING, LIMIT}
                                    : MappingLimits{-LIMIT, LIMIT};
  }
};

}  // namespace standin
