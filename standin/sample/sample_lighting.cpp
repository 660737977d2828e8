/*
 * Computes the light a surface point sends to the eye. Shade gathers a diffuse factor and a
 * highlight over both lights, then scales only the diffuse part by the albedo, so highlights stay
 * white.
 */
#include "standin/sample/sample_lighting.h"

#include <cmath>

#include "standin/sample/vector_math.h"

namespace standin {

namespace {
// x^SHININESS by squaring: x^40 = x^32 x^8.
float Highlight(float x) {
  // The squarings below are fixed to the exponent 40; another SHININESS stops the build here.
  static_assert(SampleLighting::SHININESS == 40);
  const float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8, x32 = x16 * x16;
  return x32 * x8;
}
}  // namespace

Vector3 SampleLighting::KeyDirection() {
  static const Vector3 key = Normalize(KEY_TOWARDS);
  return key;
}

Vector3 SampleLighting::FillDirection() {
  static const Vector3 fill = Normalize(FILL_TOWARDS);
  return fill;
}

Color SampleLighting::Shade(const Color& albedo, Vector3 n, Vector3 toEye) {
  float diffuse = AMBIENT, highlight = 0.0f;
  const auto light = [&](Vector3 l, float strength) {
    const float nl = Dot(n, l);
    // Written as a negation so that a NaN is skipped along with lights behind the surface.
    if (!(nl > 0.0f)) return;
    diffuse += strength * nl;
    const float nh = Dot(n, Normalize(l + toEye));
    if (nh > 0.0f) highlight += strength * SPECULAR * Highlight(nh);
  };
  light(KeyDirection(), KEY_STRENGTH);
  light(FillDirection(), FILL_STRENGTH);
  return {albedo.r * diffuse + highlight, albedo.g * diffuse + highlight,
          albedo.b * diffuse + highlight};
}

}  // namespace standin
