/*
 * Renders a textured sample object by casting a grid of rays through each pixel. Render updates
 * the map, builds the scene and shares out the rows; ShadeRay then traces each ray, evaluates the
 * map at the hit and lights the result, or returns the background on a miss.
 */
#include "standin/sample/sample_renderer.h"

#include <algorithm>
#include <cmath>

#include "standin/images/parallel_rows.h"
#include "standin/images/plane_renderer.h"
#include "standin/sample/sample_lighting.h"
#include "standin/sample/vector_math.h"

namespace standin {

namespace {
// The color of one ray.
Color ShadeRay(TextureMap& map, const SampleScene& scene, float px, float py, int height,
               float bumpScale) {
  SurfaceHit hit;
  if (!scene.Trace(px, py, hit)) return SampleRenderer::Background(px, py, height);
  ShadingContext sc = SampleRenderer::ContextOf(hit);
  const ColorA c = map.EvaluateColor(sc);
  Vector3 n = hit.normal;
  if (bumpScale != 0.0f) {
    const Vector3 bump = map.EvaluateBump(sc);
    const Vector3 tilted = Normalize(n - bumpScale * bump);
    // If the bump cancels the normal, normalizing has no finite result and the untilted normal is
    // kept.
    if (std::isfinite(tilted.x) && std::isfinite(tilted.y) && std::isfinite(tilted.z)) n = tilted;
  }
  // The ray runs from the eye to the surface, so its negation points towards the eye.
  return SampleLighting::Shade({c.r, c.g, c.b}, n, -scene.RayAt(px, py).direction);
}
}  // namespace

SampleRenderer::SampleRenderer(int n) : threads(std::max(n, 1)) {}

ShadingContext SampleRenderer::ContextOf(const SurfaceHit& hit) {
  ShadingContext sc;
  sc.point = hit.point;
  sc.normal = hit.normal;
  sc.uv = hit.uv;
  sc.duv = {std::max(std::fabs(hit.duvdx.x), std::fabs(hit.duvdy.x)),
            std::max(std::fabs(hit.duvdx.y), std::fabs(hit.duvdy.y))};
  sc.dPdu = hit.bumpU;
  sc.dPdv = hit.bumpV;
  return sc;
}

Color SampleRenderer::Background(float px, float py, int height) {
  const float cell = static_cast<float>(std::max(height, 1)) / CHECKER_CELLS;
  // At height 80 a cell is 10 pixels: point (25, 5) falls in cell (2, 0), whose even sum makes it
  // dark.
  const long cx = std::lround(std::floor(px / cell)), cy = std::lround(std::floor(py / cell));
  return (cx + cy) % 2 == 0 ? CHECKER_DARK : CHECKER_LIGHT;
}

void SampleRenderer::Render(TextureMap& map, TimeTick t, const SampleSettings& settings,
                            int width, int height, ColorA* out) const {
  // Has to finish before the threads start, since they share the map; it happens even for an empty
  // picture.
  PlaneRenderer::Update(map, t);
  if (width <= 0 || height <= 0) return;
  const SampleScene scene(settings.object, settings.camera, width, height);
  const int n = std::max(settings.samples, 1);
  // With 2 samples a side, step is 0.5, the rays sit at 0.25 and 0.75 within the pixel, and each
  // weighs 0.25.
  const float step = 1.0f / static_cast<float>(n), share = 1.0f / static_cast<float>(n * n);
  ParallelRows(threads, 0, height, [&](int y) {
    ColorA* row = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      Color sum;
      for (int j = 0; j < n; ++j) {
        const float py = static_cast<float>(y) + (static_cast<float>(j) + 0.5f) * step;
        for (int i = 0; i < n; ++i) {
          const float px = static_cast<float>(x) + (static_cast<float>(i) + 0.5f) * step;
          const Color c = ShadeRay(map, scene, px, py, height, settings.bumpScale);
          sum.r += c.r, sum.g += c.g, sum.b += c.b;
        }
      }
      row[x] = {sum.r * share, sum.g * share, sum.b * share, 1.0f};
    }
  });
}

}  // namespace standin
