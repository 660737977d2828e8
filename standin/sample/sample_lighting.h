#pragma once
// The sample scene's lights, as a material editor lights its sample object: a key light above
// and to the left, a weaker fill from the right, and ambient light, all white, all far away.
// With the surface's color a, its normal N, the direction V towards the eye and, for each
// light of strength I and direction L (towards the light), H = normalize(L + V):
//
//   a * (AMBIENT + sum I max(0, N.L))  +  sum [N.L > 0] I SPECULAR max(0, N.H)^SHININESS
//
// Lambert's diffuse term and Blinn-Phong's highlight, in linear light, channel by channel.
#include "host/values.h"

namespace standin {

class SampleLighting {
 public:
  static constexpr float AMBIENT = 0.08f;
  static constexpr float KEY_STRENGTH = 1.0f;
  static constexpr float FILL_STRENGTH = 0.3f;
  static constexpr float SPECULAR = 0.35f;
  static constexpr int SHININESS = 40;
  // Towards each light; KeyDirection and FillDirection give them with length 1.
  static constexpr Vector3 KEY_TOWARDS{-0.5f, 0.6f, 0.65f};
  static constexpr Vector3 FILL_TOWARDS{0.8f, -0.1f, 0.45f};

  static Vector3 KeyDirection();
  static Vector3 FillDirection();

  // The color seen of a surface of color albedo with normal n (length 1), towards the eye along
  // toEye (length 1).
  static Color Shade(const Color& albedo, Vector3 n, Vector3 toEye);
};

}  // namespace standin
