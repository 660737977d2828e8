#pragma once
// The few operations on the host's Vector3 that tracing rays and lighting need.
#include <cmath>

#include "host/values.h"

namespace standin {

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
constexpr Vector3 operator*(float s, Vector3 a) { return {s * a.x, s * a.y, s * a.z}; }
constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vector3 a) { return std::sqrt(Dot(a, a)); }
// a scaled to length 1; a vector of length 0 stays as it is.
inline Vector3 Normalize(Vector3 a) {
  const float n = Length(a);
  return n > 0.0f ? (1.0f / n) * a : a;
}

}  // namespace standin
