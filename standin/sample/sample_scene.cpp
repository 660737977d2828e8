#include "standin/sample/sample_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "standin/sample/vector_math.h"

namespace standin {

namespace {
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
constexpr float PI = std::numbers::pi_v<float>;

// A cube face: its outward axis in the cube's frame, and the directions of u and v across it.
struct CubeFace {
  Vector3 normal, u, v;
};
constexpr CubeFace CUBE_FACES[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

float Axis(Vector3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

float ClampChange(float c) {
  return std::isfinite(c) ? std::clamp(c, -SampleScene::MAX_UV_CHANGE, SampleScene::MAX_UV_CHANGE)
                          : SampleScene::MAX_UV_CHANGE;
}
}  // namespace

SampleScene::SampleScene(SampleObject object, SampleCamera camera, int width, int height)
    : object(object), camera(camera) {
  const int w = std::max(width, 1), h = std::max(height, 1);
  pixel = 2.0f * VIEW_HALF_HEIGHT / static_cast<float>(h);
  halfWidth = 0.5f * pixel * static_cast<float>(w);
  axes[0] = {1, 0, 0}, axes[1] = {0, 1, 0}, axes[2] = {0, 0, 1};
  if (object == SampleObject::PLANE) {
    // Turned about x so that its top goes back: y towards -z.
    const float c = std::cos(PLANE_TILT), s = std::sin(PLANE_TILT);
    axes[1] = {0, c, -s};
    axes[2] = {0, s, c};
  } else if (object == SampleObject::CUBE) {
    // Turned about y, then its top towards the camera about x.
    const float cy = std::cos(CUBE_YAW), sy = std::sin(CUBE_YAW);
    const float cp = std::cos(CUBE_PITCH), sp = std::sin(CUBE_PITCH);
    const auto pitch = [&](Vector3 v) { return Vector3{v.x, cp * v.y - sp * v.z, sp * v.y + cp * v.z}; };
    axes[0] = pitch({cy, 0, -sy});
    axes[1] = pitch({0, 1, 0});
    axes[2] = pitch({sy, 0, cy});
  }
}

Vector3 SampleScene::ToScene(Vector3 v) const {
  return v.x * axes[0] + v.y * axes[1] + v.z * axes[2];
}

Vector3 SampleScene::ToObject(Vector3 v) const {
  return {Dot(v, axes[0]), Dot(v, axes[1]), Dot(v, axes[2])};
}

SampleRay SampleScene::RayAt(float px, float py) const {
  const Vector3 onPlane{px * pixel - halfWidth, VIEW_HALF_HEIGHT - py * pixel, 0.0f};
  if (camera == SampleCamera::ORTHOGRAPHIC) {
    return {{onPlane.x, onPlane.y, ORTHOGRAPHIC_START}, {0.0f, 0.0f, -1.0f}};
  }
  const Vector3 eye{0.0f, 0.0f, EYE_DISTANCE};
  return {eye, Normalize(onPlane - eye)};
}

bool SampleScene::HitSphere(Vector3 o, Vector3 d, SurfaceHit& hit) const {
  // |o + t d| = 1 with |d| = 1: t = -b +- sqrt(1 - |o - b d|^2), b = o.d. The distance of the
  // ray from the centre, rather than |o|^2 - b^2, and double precision, so that a ray grazing
  // the silhouette finds the edge rather than a root lost to cancellation.
  const double ox = o.x, oy = o.y, oz = o.z, dx = d.x, dy = d.y, dz = d.z;
  const double b = ox * dx + oy * dy + oz * dz;
  const double qx = ox - b * dx, qy = oy - b * dy, qz = oz - b * dz;
  const double disc = 1.0 - (qx * qx + qy * qy + qz * qz);
  if (disc < 0.0) return false;
  const double root = std::sqrt(disc);
  double t = -b - root;
  if (t <= 0.0) t = -b + root;
  if (t <= 0.0) return false;
  const float tf = static_cast<float>(t);
  const Vector3 p = o + tf * d;
  const Vector3 n = Normalize(p);
  const float phi = std::atan2(n.x, n.z);
  const float lambda = std::asin(std::clamp(n.y, -1.0f, 1.0f));
  // The angles' sines and cosines from the normal itself; at a pole, where the longitude is
  // undefined, the one atan2 gives (0 or pi).
  const float cl = std::sqrt(n.x * n.x + n.z * n.z), sl = n.y;
  const float cp = cl > 0.0f ? n.z / cl : (phi == 0.0f ? 1.0f : -1.0f);
  const float sp = cl > 0.0f ? n.x / cl : 0.0f;
  hit.distance = tf;
  hit.point = p;
  hit.normal = n;
  hit.uv = {0.5f + phi / TWO_PI, 0.5f + lambda / PI};
  hit.bumpU = {cp, 0.0f, -sp};
  hit.bumpV = {-sl * sp, cl, -sl * cp};
  hit.dPdu = (TWO_PI * cl) * hit.bumpU;
  hit.dPdv = PI * hit.bumpV;
  return true;
}

bool SampleScene::HitPlane(Vector3 o, Vector3 d, SurfaceHit& hit) const {
  if (!(d.z < 0.0f)) return false;  // seen from its front only
  const float t = -o.z / d.z;
  if (!(t > 0.0f)) return false;
  const Vector3 p = o + t * d;
  if (std::fabs(p.x) > 1.0f || std::fabs(p.y) > 1.0f) return false;
  hit.distance = t;
  hit.point = {p.x, p.y, 0.0f};
  hit.normal = {0, 0, 1};
  hit.uv = {0.5f * (p.x + 1.0f), 0.5f * (p.y + 1.0f)};
  hit.bumpU = {1, 0, 0};
  hit.bumpV = {0, 1, 0};
  hit.dPdu = {2, 0, 0};
  hit.dPdv = {0, 2, 0};
  return true;
}

bool SampleScene::HitCube(Vector3 o, Vector3 d, SurfaceHit& hit) const {
  // The slabs: the ray is inside the cube between the last entry and the first exit.
  float enter = 0.0f, leave = INFINITY;
  int face = -1;
  for (int i = 0; i < 3; ++i) {
    const float oi = Axis(o, i), di = Axis(d, i);
    if (di == 0.0f) {
      if (std::fabs(oi) > CUBE_HALF_SIDE) return false;
      continue;
    }
    float t0 = (-CUBE_HALF_SIDE - oi) / di, t1 = (CUBE_HALF_SIDE - oi) / di;
    int entering = 2 * i + 1;  // the -axis face
    if (t0 > t1) {
      std::swap(t0, t1);
      entering = 2 * i;
    }
    if (t0 > enter) enter = t0, face = entering;
    leave = std::min(leave, t1);
  }
  if (face < 0 || enter > leave) return false;  // missed, or the origin inside
  const CubeFace& f = CUBE_FACES[face];
  const Vector3 p = o + enter * d;
  hit.distance = enter;
  hit.point = p;
  hit.normal = f.normal;
  hit.uv = {0.5f * (Dot(p, f.u) / CUBE_HALF_SIDE + 1.0f),
            0.5f * (Dot(p, f.v) / CUBE_HALF_SIDE + 1.0f)};
  hit.bumpU = f.u;
  hit.bumpV = f.v;
  hit.dPdu = (2.0f * CUBE_HALF_SIDE) * f.u;
  hit.dPdv = (2.0f * CUBE_HALF_SIDE) * f.v;
  return true;
}

bool SampleScene::Intersect(const SampleRay& ray, SurfaceHit& hit) const {
  const Vector3 o = ToObject(ray.origin), d = ToObject(ray.direction);
  SurfaceHit local;
  const bool met = object == SampleObject::SPHERE ? HitSphere(o, d, local)
                   : object == SampleObject::PLANE ? HitPlane(o, d, local)
                                                   : HitCube(o, d, local);
  if (!met) return false;
  hit = local;
  hit.point = ToScene(local.point);
  hit.normal = ToScene(local.normal);
  hit.dPdu = ToScene(local.dPdu);
  hit.dPdv = ToScene(local.dPdv);
  hit.bumpU = ToScene(local.bumpU);
  hit.bumpV = ToScene(local.bumpV);
  hit.duvdx = hit.duvdy = {};
  return true;
}

Vector2 SampleScene::UvChange(const SurfaceHit& hit, Vector3 delta) {
  // Least squares: delta = du dPdu + dv dPdv, by the normal equations.
  const float a11 = Dot(hit.dPdu, hit.dPdu), a12 = Dot(hit.dPdu, hit.dPdv);
  const float a22 = Dot(hit.dPdv, hit.dPdv);
  const float r1 = Dot(hit.dPdu, delta), r2 = Dot(hit.dPdv, delta);
  const float det = a11 * a22 - a12 * a12;
  if (!(std::fabs(det) > 1e-12f)) return {MAX_UV_CHANGE, MAX_UV_CHANGE};
  return {ClampChange((a22 * r1 - a12 * r2) / det), ClampChange((a11 * r2 - a12 * r1) / det)};
}

bool SampleScene::Trace(float px, float py, SurfaceHit& hit) const {
  if (!Intersect(RayAt(px, py), hit)) return false;
  const auto offset = [&](float qx, float qy) -> Vector2 {
    const SampleRay r = RayAt(qx, qy);
    const float along = Dot(hit.normal, r.direction);
    if (along == 0.0f) return {MAX_UV_CHANGE, MAX_UV_CHANGE};
    const float t = Dot(hit.normal, hit.point - r.origin) / along;
    return UvChange(hit, (r.origin + t * r.direction) - hit.point);
  };
  hit.duvdx = offset(px + 1.0f, py);
  hit.duvdy = offset(px, py + 1.0f);
  return true;
}

}  // namespace standin
