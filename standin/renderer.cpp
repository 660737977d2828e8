#include "standin/renderer.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "standin/sample_context.h"

Renderer::Renderer(int n) : threads(std::max(n, 1)) {}

float Renderer::SampleU(int x, int width) {
  return static_cast<float>((x + 0.5) / width);
}

float Renderer::SampleV(int y, int height) {
  return static_cast<float>(1.0 - (y + 0.5) / height);
}

void Renderer::Render(TextureMap& map, TimeTick t, int width, int height, ColorA* out) const {
  Interval valid = FOREVER;
  map.UpdateCache(t, valid);
  if (width <= 0 || height <= 0) return;

  // Every row samples the same u, so they are worked out once.
  std::vector<float> us(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) us[x] = SampleU(x, width);
  const Vector2 duv{static_cast<float>(1.0 / width), static_cast<float>(1.0 / height)};

  std::atomic<int> nextRow{0};
  auto work = [&] {
    SampleContext sc;
    sc.duv = duv;
    for (int y = nextRow.fetch_add(1, std::memory_order_relaxed); y < height;
         y = nextRow.fetch_add(1, std::memory_order_relaxed)) {
      const float v = SampleV(y, height);
      ColorA* row = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      for (int x = 0; x < width; ++x) {
        sc.uv = {us[x], v};
        row[x] = map.EvaluateColor(sc);
      }
    }
  };

  std::vector<std::thread> workers;
  const int helpers = std::min(threads, height) - 1;
  workers.reserve(static_cast<std::size_t>(helpers));
  for (int i = 0; i < helpers; ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the threads that did start, and this one, share the rows
    }
  }
  work();
  for (std::thread& w : workers) w.join();
}
