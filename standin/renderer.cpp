#include "standin/renderer.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "host/shading_context.h"
#include "standin/signal_cleanup.h"

namespace {
// The next row to hand out, alone on its cache line: the calling thread writes its own shading
// context next to it on the stack, once per pixel.
struct alignas(64) RowCounter {
  std::atomic<int> next{0};
};

// The channel is settled at compile time, so the pixel loop has no branch on it. Mono is spread
// over three components, and mono and bump get alpha 1.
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

// The work of one thread. Everything it reads per pixel is its own copy or read-only, so the
// threads share no written cache line but the counter, touched once a row.
// Rows from the counter up to end; out holds the band's rows from first on.
template <RenderChannel CHANNEL>
void RenderRows(TextureMap* map, const float* us, int width, int height, int first, int end,
                Vector2 duv, ColorA* out, RowCounter* rows) {
  ShadingContext sc;
  sc.duv = duv;
  for (int y = rows->next.fetch_add(1, std::memory_order_relaxed); y < end;
       y = rows->next.fetch_add(1, std::memory_order_relaxed)) {
    const float v = Renderer::SampleV(y, height);
    ColorA* row = out + static_cast<std::size_t>(y - first) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      sc.uv = {us[x], v};
      row[x] = Evaluate<CHANNEL>(map, sc);
    }
  }
}
}  // namespace

Renderer::Renderer(int n) : threads(std::max(n, 1)) {}

// Pixel centers: at width 4, x = 0 gives 0.125 and x = 3 gives 0.875.
float Renderer::SampleU(int x, int width) {
  return static_cast<float>((x + 0.5) / width);
}

// Flipped, as row 0 is the top: at height 4 it gives 0.875, and row 3 gives 0.125.
float Renderer::SampleV(int y, int height) {
  return static_cast<float>(1.0 - (y + 0.5) / height);
}

void Renderer::Update(TextureMap& map, TimeTick t) {
  Interval valid = FOREVER;
  map.UpdateCache(t, valid);
}

void Renderer::RenderBand(TextureMap& map, int width, int height, int first, int count,
                          ColorA* out, RenderChannel channel) const {
  if (width <= 0 || height <= 0 || count <= 0) return;

  // Every row samples the same u, so they are worked out once.
  std::vector<float> us(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) us[x] = SampleU(x, width);
  const Vector2 duv{static_cast<float>(1.0 / width), static_cast<float>(1.0 / height)};

  auto* work = channel == RenderChannel::COLOR  ? &RenderRows<RenderChannel::COLOR>
               : channel == RenderChannel::MONO ? &RenderRows<RenderChannel::MONO>
                                                : &RenderRows<RenderChannel::BUMP>;
  RowCounter rows;
  rows.next.store(first, std::memory_order_relaxed);
  const int end = first + count;
  std::vector<std::thread> workers;
  const int helpers = std::min(threads, count) - 1;
  workers.reserve(static_cast<std::size_t>(helpers));
  {
    const SignalsHeldOff held;
    for (int i = 0; i < helpers; ++i) {
      try {
        workers.emplace_back(work, &map, us.data(), width, height, first, end, duv, out, &rows);
      } catch (const std::system_error&) {
        break;  // the threads that did start, and this one, share the rows
      }
    }
  }
  work(&map, us.data(), width, height, first, end, duv, out, &rows);
  for (std::thread& w : workers) w.join();
}

void Renderer::Render(TextureMap& map, TimeTick t, int width, int height, ColorA* out,
                      RenderChannel channel) const {
  Update(map, t);
  RenderBand(map, width, height, 0, height, out, channel);
}
