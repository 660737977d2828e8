#include "standin/images/plane_renderer.h"

#include <algorithm>
#include <vector>

#include "host/shading_context.h"
#include "standin/images/parallel_rows.h"

namespace standin {

namespace {
template <RenderChannel CHANNEL>
ColorA Evaluate(TextureMap* map, ShadingContext& sc) {
  if constexpr (CHANNEL == RenderChannel::COLOR) {
    return map->EvaluateColor(sc);
  } else if constexpr (CHANNEL == RenderChannel::MONO) {
    const float m = map->EvaluateMono(sc);
    return {m, m, m, 1.0f};
  } else {
    const Vector3 b = map->EvaluateBump(sc);
    return {b.x, b.y, b.z, 1.0f};
  }
}

// One row. Everything it reads per pixel is its own copy or read-only, so the threads share no
// written cache line but the row counter, touched once a row.
template <RenderChannel CHANNEL>
void RenderRow(TextureMap* map, const float* us, int width, float v, Vector2 duv, ColorA* row) {
  ShadingContext sc;
  sc.duv = duv;
  for (int x = 0; x < width; ++x) {
    sc.uv = {us[x], v};
    sc.point = {us[x], v, 0.0f};
    row[x] = Evaluate<CHANNEL>(map, sc);
  }
}
}  // namespace

PlaneRenderer::PlaneRenderer(int n) : threads(std::max(n, 1)) {}

float PlaneRenderer::SampleU(int x, int width) {
  return static_cast<float>((x + 0.5) / width);
}

float PlaneRenderer::SampleV(int y, int height) {
  return static_cast<float>(1.0 - (y + 0.5) / height);
}

void PlaneRenderer::Update(TextureMap& map, TimeTick t) {
  Interval valid = FOREVER;
  map.UpdateCache(t, valid);
}

void PlaneRenderer::RenderBand(TextureMap& map, int width, int height, int first, int count,
                          ColorA* out, RenderChannel channel, const RowDone& then) const {
  if (width <= 0 || height <= 0 || count <= 0) return;

  // Every row samples the same u, so they are worked out once for a width on each calling
  // thread: a file's writer threads render a row at a time, and had spent a percent of their
  // time on them. The threads below read the caller's.
  thread_local std::vector<float> us;
  if (us.size() != static_cast<std::size_t>(width)) {
    us.resize(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) us[x] = SampleU(x, width);
  }
  const float* const u = us.data();
  const Vector2 duv{static_cast<float>(1.0 / width), static_cast<float>(1.0 / height)};

  auto* render = channel == RenderChannel::COLOR  ? &RenderRow<RenderChannel::COLOR>
                 : channel == RenderChannel::MONO ? &RenderRow<RenderChannel::MONO>
                                                  : &RenderRow<RenderChannel::BUMP>;
  ParallelRows(threads, first, first + count, [&](int y) {
    ColorA* const row = out + static_cast<std::size_t>(y - first) * static_cast<std::size_t>(width);
    render(&map, u, width, SampleV(y, height), duv, row);
    if (then) then(y, row);
  });
}

void PlaneRenderer::Render(TextureMap& map, TimeTick t, int width, int height, ColorA* out,
                      RenderChannel channel) const {
  Update(map, t);
  RenderBand(map, width, height, 0, height, out, channel);
}

}  // namespace standin
