// The sample scene's rays against arithmetic: where they meet each object, with which normal
// and (u, v), where the sphere's silhouette lies, and (u, v)'s change per pixel against finite
// differences of neighbouring rays.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "standin/sample/sample_scene.h"
#include "standin/sample/vector_math.h"
#include "tests/support/case_name.h"

using namespace standin;

namespace {
constexpr double PI = std::numbers::pi;
constexpr int SIDE = 101;  // odd: the middle pixel's centre lies on the axis

// The picture point in pixels of scene point (x, y) in the plane z = 0.
float PixelX(float x, int side = SIDE) {
  return (x + SampleScene::VIEW_HALF_HEIGHT) * static_cast<float>(side) / (2.0f * SampleScene::VIEW_HALF_HEIGHT);
}
float PixelY(float y, int side = SIDE) {
  return (SampleScene::VIEW_HALF_HEIGHT - y) * static_cast<float>(side) / (2.0f * SampleScene::VIEW_HALF_HEIGHT);
}

// The middle of pixel i.
float Centre(int i) { return static_cast<float>(i) + 0.5f; }

void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

struct HitCase {
  const char* name;
  SampleObject object;
  SampleCamera camera;
  float x, y;  // the scene point the ray passes through in the plane z = 0
  Vector3 point, normal;
  Vector2 uv;
};

class SampleSceneHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(SampleSceneHit, MeetsTheObjectWhereArithmeticSays) {
  const HitCase& c = GetParam();
  const SampleScene scene(c.object, c.camera, SIDE, SIDE);
  SurfaceHit hit;
  ASSERT_TRUE(scene.Intersect(scene.RayAt(PixelX(c.x), PixelY(c.y)), hit));
  ExpectNear(hit.point, c.point, 2e-5f);
  ExpectNear(hit.normal, c.normal, 2e-5f);
  EXPECT_NEAR(hit.uv.x, c.uv.x, 2e-5f);
  EXPECT_NEAR(hit.uv.y, c.uv.y, 2e-5f);
  // dPdu and dPdv lie in the surface, along the bump vectors.
  EXPECT_NEAR(Dot(hit.dPdu, hit.normal), 0.0f, 1e-5f);
  EXPECT_NEAR(Dot(hit.dPdv, hit.normal), 0.0f, 1e-5f);
  EXPECT_NEAR(Dot(Normalize(hit.dPdu), hit.bumpU), 1.0f, 1e-5f);
  EXPECT_NEAR(Dot(Normalize(hit.dPdv), hit.bumpV), 1.0f, 1e-5f);
}

const float S30 = 0.5f, C30 = static_cast<float>(std::sqrt(3.0) / 2);
// The perspective eye at E sees scene point (0.6, 0) on the line from (0, 0, E); it meets the
// sphere at s (0.6, 0, -E) + (0, 0, E) with |.| = 1: s = (E^2 - sqrt(E^2 - 0.36 E^2 + 0.36)) /
// (0.36 + E^2) ... worked out below in double precision.
Vector3 PerspectivePoint(double x) {
  const double e = SampleScene::EYE_DISTANCE;
  // p = (s x, 0, E (1 - s)), |p| = 1: (x^2 + E^2) s^2 - 2 E^2 s + E^2 - 1 = 0, the smaller s.
  const double a = x * x + e * e, b = -2 * e * e, c = e * e - 1;
  const double s = (-b - std::sqrt(b * b - 4 * a * c)) / (2 * a);
  return {static_cast<float>(s * x), 0.0f, static_cast<float>(e * (1 - s))};
}
const Vector3 PERSPECTIVE_HIT = PerspectivePoint(0.6);

INSTANTIATE_TEST_SUITE_P(
    Table, SampleSceneHit,
    ::testing::Values(
        // The middle ray meets the sphere's front, where u and v are both 0.5.
        HitCase{"SphereCentreOrthographic", SampleObject::SPHERE, SampleCamera::ORTHOGRAPHIC, 0, 0,
                {0, 0, 1}, {0, 0, 1}, {0.5f, 0.5f}},
        HitCase{"SphereCentrePerspective", SampleObject::SPHERE, SampleCamera::PERSPECTIVE, 0, 0,
                {0, 0, 1}, {0, 0, 1}, {0.5f, 0.5f}},
        // x = 0.6 straight on: z = 0.8, u = 0.5 + atan2(0.6, 0.8) / 2 pi.
        HitCase{"SphereRightOrthographic", SampleObject::SPHERE, SampleCamera::ORTHOGRAPHIC, 0.6f, 0,
                {0.6f, 0, 0.8f}, {0.6f, 0, 0.8f},
                {static_cast<float>(0.5 + std::atan2(0.6, 0.8) / (2 * PI)), 0.5f}},
        // y = -0.6: v = 0.5 + asin(-0.6) / pi.
        HitCase{"SphereBelowOrthographic", SampleObject::SPHERE, SampleCamera::ORTHOGRAPHIC, 0, -0.6f,
                {0, -0.6f, 0.8f}, {0, -0.6f, 0.8f},
                {0.5f, static_cast<float>(0.5 + std::asin(-0.6) / PI)}},
        HitCase{"SphereRightPerspective", SampleObject::SPHERE, SampleCamera::PERSPECTIVE, 0.6f, 0,
                PERSPECTIVE_HIT, PERSPECTIVE_HIT,
                {static_cast<float>(0.5 + std::atan2(PERSPECTIVE_HIT.x, PERSPECTIVE_HIT.z) / (2 * PI)),
                 0.5f}},
        // The plane's centre, its normal leaning up by its tilt.
        HitCase{"PlaneCentre", SampleObject::PLANE, SampleCamera::ORTHOGRAPHIC, 0, 0, {0, 0, 0},
                {0, S30, C30}, {0.5f, 0.5f}},
        // Straight on at y = 0.5 C30: the plane's own y is 0.5, so v = 0.75, z = -0.5 S30.
        HitCase{"PlaneUpper", SampleObject::PLANE, SampleCamera::ORTHOGRAPHIC, 0.5f, 0.5f * C30,
                {0.5f, 0.5f * C30, -0.5f * S30}, {0, S30, C30}, {0.75f, 0.75f}}),
    CaseName());

TEST(SampleScene, TheCubeShowsThreeFacesEachWithItsOwnMapping) {
  // Its top (+y) and, turned, its +z and -x faces face the camera; each face's (u, v) runs
  // from 0 to 1 across it, so its middle is at (0.5, 0.5), where the point is the face's
  // normal times the half side.
  const SampleScene scene(SampleObject::CUBE, SampleCamera::ORTHOGRAPHIC, SIDE, SIDE);
  int faces = 0;
  for (int y = 0; y < SIDE; y += 2) {
    for (int x = 0; x < SIDE; x += 2) {
      SurfaceHit hit;
      if (!scene.Intersect(scene.RayAt(Centre(x), Centre(y)), hit)) continue;
      EXPECT_GE(hit.uv.x, -1e-5f);
      EXPECT_LE(hit.uv.x, 1.0f + 1e-5f);
      EXPECT_GE(hit.uv.y, -1e-5f);
      EXPECT_LE(hit.uv.y, 1.0f + 1e-5f);
      EXPECT_GT(Dot(hit.normal, {0, 0, 1}), 0.0f) << "a face turned away is never seen";
      // u, v and the normal make a right-handed frame, as the face is seen from outside.
      EXPECT_NEAR(Dot(Cross(hit.bumpU, hit.bumpV), hit.normal), 1.0f, 1e-5f);
      // The point is the face's middle moved along u and v.
      const Vector3 middle = SampleScene::CUBE_HALF_SIDE * hit.normal;
      ExpectNear(hit.point,
                 middle + (hit.uv.x - 0.5f) * hit.dPdu + (hit.uv.y - 0.5f) * hit.dPdv, 1e-5f);
      faces |= hit.normal.y > 0.5f ? 1 : hit.normal.x > 0.3f ? 2 : hit.normal.x < -0.3f ? 4 : 8;
    }
  }
  EXPECT_EQ(faces, 1 | 2 | 4) << "the top, and the two sides turned towards the camera";
}

struct EdgeCase {
  const char* name;
  SampleCamera camera;
  Vector3 edge;  // where the grazing ray touches the sphere
  float x;       // where it crosses the plane z = 0
};

class SampleSceneSilhouette : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(SampleSceneSilhouette, TheGrazingRayTouchesTheEdgeAndOneFurtherOutMisses) {
  // A thousandth of a pixel inside the edge of a 1024 picture (2.2e-6 scene units) the ray
  // meets the sphere sqrt(2 * 2.2e-6) = 2.1e-3 short of the edge's depth: within 3e-3.
  const EdgeCase& c = GetParam();
  const int side = 1024;
  const SampleScene scene(SampleObject::SPHERE, c.camera, side, side);
  SurfaceHit hit;
  const SampleRay inside = scene.RayAt(PixelX(c.x, side) - 1e-3f, PixelY(0, side));
  ASSERT_TRUE(scene.Intersect(inside, hit));
  ExpectNear(hit.point, c.edge, 3e-3f);
  ExpectNear(hit.normal, c.edge, 3e-3f);
  EXPECT_NEAR(Dot(hit.normal, inside.direction), 0.0f, 3e-3f) << "facing sideways to the eye";
  EXPECT_NEAR(Length(hit.point), 1.0f, 1e-6f);
  RecordProperty("distance_from_the_edge", std::to_string(Length(hit.point - c.edge)));
  EXPECT_FALSE(scene.Intersect(scene.RayAt(PixelX(c.x, side) + 1e-3f, PixelY(0, side)), hit));
}

// From the eye at E, the tangent touches at z = 1 / E, x = sqrt(1 - 1 / E^2), and crosses
// z = 0 at x E / (E - z) = 1 / sqrt(1 - 1 / E^2).
constexpr double E = SampleScene::EYE_DISTANCE;
INSTANTIATE_TEST_SUITE_P(
    Table, SampleSceneSilhouette,
    ::testing::Values(
        EdgeCase{"Orthographic", SampleCamera::ORTHOGRAPHIC, {1, 0, 0}, 1.0f},
        EdgeCase{"Perspective", SampleCamera::PERSPECTIVE,
                 {static_cast<float>(std::sqrt(1 - 1 / (E * E))), 0, static_cast<float>(1 / E)},
                 static_cast<float>(1 / std::sqrt(1 - 1 / (E * E)))}),
    CaseName());

struct DerivativeCase {
  const char* name;
  SampleObject object;
  SampleCamera camera;
};

class SampleSceneDerivatives : public ::testing::TestWithParam<DerivativeCase> {};

// u and v at a picture point, in double precision for the differences.
bool UvAt(const SampleScene& scene, double px, double py, Vector3 normal, double uv[2]) {
  SurfaceHit hit;
  if (!scene.Intersect(scene.RayAt(static_cast<float>(px), static_cast<float>(py)), hit)) return false;
  if (Dot(hit.normal, normal) < 0.999f) return false;  // over a cube's edge
  uv[0] = hit.uv.x, uv[1] = hit.uv.y;
  return true;
}

TEST_P(SampleSceneDerivatives, AreWhatFiniteDifferencesOfNeighbouringRaysGive) {
  // Central differences a quarter pixel to each side, at every 16th pixel of a 256 x 256
  // picture whose neighbours meet the same smooth part: the step in (u, v) to the next pixel
  // to the right, and down, within 1% of the step's length.
  const DerivativeCase& c = GetParam();
  const int side = 256;
  const double h = 0.25;
  const SampleScene scene(c.object, c.camera, side, side);
  int checked = 0;
  double worst = 0.0;
  for (int y = 8; y < side; y += 16) {
    for (int x = 8; x < side; x += 16) {
      SurfaceHit hit;
      if (!scene.Trace(Centre(x), Centre(y), hit)) continue;
      // Away from the silhouette, the seam and the poles, where (u, v) is not smooth.
      if (Dot(hit.normal, scene.RayAt(Centre(x), Centre(y)).direction) > -0.3f) continue;
      if (hit.uv.x < 0.05f || hit.uv.x > 0.95f || hit.uv.y < 0.05f || hit.uv.y > 0.95f) continue;
      double r[2], l[2], d[2], u[2];
      if (!UvAt(scene, x + 0.5 + h, y + 0.5, hit.normal, r) ||
          !UvAt(scene, x + 0.5 - h, y + 0.5, hit.normal, l) ||
          !UvAt(scene, x + 0.5, y + 0.5 + h, hit.normal, d) ||
          !UvAt(scene, x + 0.5, y + 0.5 - h, hit.normal, u)) {
        continue;
      }
      const double fd[4] = {(r[0] - l[0]) / (2 * h), (r[1] - l[1]) / (2 * h),
                            (d[0] - u[0]) / (2 * h), (d[1] - u[1]) / (2 * h)};
      const double got[4] = {hit.duvdx.x, hit.duvdx.y, hit.duvdy.x, hit.duvdy.y};
      for (int i = 0; i < 4; i += 2) {
        // Against the size of the pixel's step in (u, v).
        const double step = std::hypot(fd[i], fd[i + 1]);
        const double error = std::hypot(got[i] - fd[i], got[i + 1] - fd[i + 1]) / step;
        worst = std::max(worst, error);
        EXPECT_LE(error, 0.01) << "pixel " << x << "," << y << (i ? " down: " : " right: ")
                               << got[i] << "," << got[i + 1] << " against " << fd[i] << ","
                               << fd[i + 1];
      }
      ++checked;
    }
  }
  EXPECT_GE(checked, 10) << "enough pixels to tell";
  RecordProperty("worst_relative_error", std::to_string(worst));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SampleSceneDerivatives,
    ::testing::Values(
        DerivativeCase{"SphereOrthographic", SampleObject::SPHERE, SampleCamera::ORTHOGRAPHIC},
        DerivativeCase{"SpherePerspective", SampleObject::SPHERE, SampleCamera::PERSPECTIVE},
        DerivativeCase{"PlanePerspective", SampleObject::PLANE, SampleCamera::PERSPECTIVE},
        DerivativeCase{"CubePerspective", SampleObject::CUBE, SampleCamera::PERSPECTIVE}),
    CaseName());

TEST(SampleScene, DerivativesStayBoundedAtTheSilhouette) {
  const SampleScene scene(SampleObject::SPHERE, SampleCamera::ORTHOGRAPHIC, SIDE, SIDE);
  SurfaceHit hit;
  ASSERT_TRUE(scene.Trace(PixelX(1.0f) - 1e-3f, PixelY(0), hit));
  EXPECT_LE(std::fabs(hit.duvdx.x), SampleScene::MAX_UV_CHANGE);
  EXPECT_LE(std::fabs(hit.duvdx.y), SampleScene::MAX_UV_CHANGE);
  EXPECT_TRUE(std::isfinite(hit.duvdx.x) && std::isfinite(hit.duvdy.y));
}
}  // namespace
