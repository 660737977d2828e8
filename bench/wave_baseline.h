#pragma once
// What the evaluation benchmarks measure against: the bare wave-blend formula with the default
// parameters, over the renderer's sample positions.
#include <cmath>
#include <vector>

#include "host/values.h"
#include "standin/images/plane_renderer.h"

using namespace standin;

struct Sample {
  float u, v;
};

// One entry per pixel of a side x side picture, so the baseline cannot lift a row's cosine
// out of its loop: the formula is paid in full at every pixel, as the texture pays it.
inline std::vector<Sample> SampleGrid(int side) {
  std::vector<Sample> grid;
  grid.reserve(static_cast<std::size_t>(side) * side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      grid.push_back({PlaneRenderer::SampleU(x, side), PlaneRenderer::SampleV(y, side)});
    }
  }
  return grid;
}

// The default texture's blend at s, with the texture's precision rules.
inline ColorA BareWaveBlend(const Sample& s) {
  const Color high(0.8f, 0.2f, 0.7f), low(1.0f, 0.0f, 0.0f);
  const float uxPhase = 1.5f, uxIter = 0.1f, vyPhase = 2.0f, vyIter = 0.1f;
  const double t = std::sin(static_cast<double>(s.u) / uxIter + uxPhase) +
                   static_cast<float>(std::cos(static_cast<double>(s.v) / vyIter + vyPhase));
  return {static_cast<float>((1 - t) * high.r + t * low.r),
          static_cast<float>((1 - t) * high.g + t * low.g),
          static_cast<float>((1 - t) * high.b + t * low.b), 1.0f};
}
