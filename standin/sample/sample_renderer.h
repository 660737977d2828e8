#pragma once
// The material editor's sample renderer: the texture on a lit sample object, as the host's
// renderer shows a material on a surface.
//
// Each pixel takes samples x samples rays on a regular grid inside it. A ray that meets the
// object gets a shading context of its own: the point, the geometric normal, (u, v) of the
// object's surface, their change across one pixel (the larger of the changes to the right and
// downwards, each component by itself) and the bump vectors (the directions of dPdu and dPdv,
// length 1). The renderer asks the map for EvaluateColor, then, unless the bump scale is 0,
// EvaluateBump on the same context, and tilts the normal to normalize(N - scale * bump): a
// gradient of 1 along u leans the normal 45 degrees back from the direction u grows in. The
// lighting is SampleLighting's with the color's red, green and blue. A ray that misses sees
// the background, a checker of CHECKER_CELLS squares over the picture's height. The pixel is
// the mean of its samples, alpha 1, in linear light.
#include "host/mtlbase.h"
#include "host/shading_context.h"
#include "standin/sample/sample_scene.h"

namespace standin {

struct SampleSettings {
  SampleObject object = SampleObject::SPHERE;
  SampleCamera camera = SampleCamera::PERSPECTIVE;
  int samples = 2;         // per side of a pixel, at least 1
  float bumpScale = 1.0f;  // 0: the bump is not asked for
};

class HOST_API SampleRenderer {
 public:
  static constexpr int CHECKER_CELLS = 8;
  static constexpr Color CHECKER_DARK{0.05f, 0.05f, 0.05f};
  static constexpr Color CHECKER_LIGHT{0.13f, 0.13f, 0.13f};

  // threads: how many threads share the rows, the calling thread among them (at least 1).
  explicit SampleRenderer(int threads);

  // Brings map up to date for t on the calling thread, then renders width x height pixels into
  // out, rows top first. While the threads run, map is only read.
  void Render(TextureMap& map, TimeTick t, const SampleSettings& settings, int width, int height,
              ColorA* out) const;

  // The shading context a renderer hands the map for hit.
  static ShadingContext ContextOf(const SurfaceHit& hit);
  // The background at picture point (px, py) of a picture height pixels high.
  static Color Background(float px, float py, int height);

 private:
  int threads;
};

}  // namespace standin
