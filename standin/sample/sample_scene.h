#pragma once
// The material editor's sample scene: one object (a sphere, a plane or a cube) seen by an
// orthographic or a narrow perspective camera, and the exact meeting of a ray with it.
//
// The scene: y up, the camera on the +z axis looking at the origin, x to the right of the
// picture. The picture spans VIEW_HALF_HEIGHT scene units above and below the origin (and as
// much more sideways as it is wider than high) in the plane z = 0. The objects:
//   sphere  radius 1 at the origin; u = 0.5 + atan2(x, z) / 2 pi (0.5 facing the camera, growing
//           to the right, the seam at the back), v = 0.5 + asin(y) / pi (0 at the bottom pole);
//   plane   the square [-1, 1] x [-1, 1], its top leaning PLANE_TILT away from the camera;
//           u = (x + 1) / 2, v = (y + 1) / 2 across it, seen from its front only;
//   cube    half-side CUBE_HALF_SIDE, turned CUBE_YAW about y, then CUBE_PITCH about x towards
//           the camera; each face has (u, v) from 0 to 1 across it, u to the right and v up as
//           one sees the face from outside, its top edge towards +y (the top and bottom faces:
//           towards -z and +z).
#include "host/values.h"

namespace standin {

enum class SampleObject { SPHERE, PLANE, CUBE };
enum class SampleCamera { ORTHOGRAPHIC, PERSPECTIVE };

struct SampleRay {
  Vector3 origin;
  Vector3 direction;  // of length 1
};

// Where a ray meets the object, in the scene's space.
struct SurfaceHit {
  float distance = 0.0f;  // along the ray
  Vector3 point;
  Vector3 normal;         // the geometric normal: length 1, outwards
  Vector2 uv;
  Vector3 dPdu, dPdv;     // the point's change along u and along v
  Vector3 bumpU, bumpV;   // their directions, length 1 (defined at the sphere's poles too)
  // The change of (u, v) from one pixel to the next, to the right (x) and downwards (y).
  Vector2 duvdx, duvdy;
};

class SampleScene {
 public:
  static constexpr float VIEW_HALF_HEIGHT = 1.15f;
  // How far the perspective camera's eye is from the origin: about 16 degrees of view.
  static constexpr float EYE_DISTANCE = 8.0f;
  // Where an orthographic ray starts: in front of everything.
  static constexpr float ORTHOGRAPHIC_START = 10.0f;
  static constexpr float PLANE_TILT = 0.5235988f;  // 30 degrees, in radians
  static constexpr float CUBE_HALF_SIDE = 0.6f;
  static constexpr float CUBE_YAW = 0.6108652f;    // 35 degrees
  static constexpr float CUBE_PITCH = 0.4363323f;  // 25 degrees
  // The most (u, v) may change across one pixel: the whole map. A pixel at the silhouette, or
  // one whose neighbours miss the surface's plane, is given that.
  static constexpr float MAX_UV_CHANGE = 1.0f;

  // width x height pixels, each at least 1.
  SampleScene(SampleObject object, SampleCamera camera, int width, int height);

  // The ray through the picture point (px, py), in pixels from the top left corner of the
  // picture: (0.5, 0.5) is the first pixel's centre.
  SampleRay RayAt(float px, float py) const;
  // The nearest meeting of ray with the object in front of its origin: the point, normal,
  // (u, v) and the point's derivatives; duvdx and duvdy are left at 0. False if it misses.
  bool Intersect(const SampleRay& ray, SurfaceHit& hit) const;
  // Intersect for the ray through (px, py), with the change of (u, v) per pixel: the rays one
  // pixel to the right and one down are met with the surface's tangent plane at the hit, and
  // their offsets expressed along dPdu and dPdv (each component at most MAX_UV_CHANGE).
  bool Trace(float px, float py, SurfaceHit& hit) const;

 private:
  // The object's frame: where its own x, y and z axes lie in the scene.
  Vector3 ToScene(Vector3 v) const;
  Vector3 ToObject(Vector3 v) const;
  bool HitSphere(Vector3 o, Vector3 d, SurfaceHit& hit) const;
  bool HitPlane(Vector3 o, Vector3 d, SurfaceHit& hit) const;
  bool HitCube(Vector3 o, Vector3 d, SurfaceHit& hit) const;
  // The change of (u, v) for a step delta of the point within the tangent plane.
  static Vector2 UvChange(const SurfaceHit& hit, Vector3 delta);

  SampleObject object;
  SampleCamera camera;
  float pixel;             // scene units per pixel in the plane z = 0
  float halfWidth;
  Vector3 axes[3];
};

}  // namespace standin
