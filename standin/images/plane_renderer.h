#pragma once
// The host's renderer for one view: a unit plane seen head-on, filling the picture.
//
// Pixel (x, y), y counted from the top row, is shaded at
//   u = (x + 0.5) / width,  v = 1 - (y + 0.5) / height,
// each computed in double precision and rounded once to a 32-bit float, with the derivatives
// du = 1 / width and dv = 1 / height rounded the same way; the point is (u, v, 0) and the normal
// +z.
#include <functional>

#include "host/mtlbase.h"

namespace standin {

// What the renderer asks of the map at each pixel: its color (EvaluateColor), its mono value
// (EvaluateMono, given as r = g = b, alpha 1) or its bump vector (EvaluateBump, given as
// r, g, b = x, y, z, alpha 1; the plane's dPdu is +x and dPdv +y).
enum class RenderChannel { COLOR, MONO, BUMP };

class HOST_API PlaneRenderer {
 public:
  // threads: how many threads share the rows, the calling thread among them (at least 1).
  explicit PlaneRenderer(int threads);

  // Brings map up to date for t on the calling thread, as the host does before it renders.
  static void Update(TextureMap& map, TimeTick t);
  // Evaluates channel once per pixel of count rows of a width x height picture from row first
  // on, each thread with its own shading context; out receives count rows of width values, top
  // first. map must be up to date (Update). While the threads run, map is only read. The
  // threads beside the caller's take no signal. then, if given, takes each row (y and its
  // width values) on the thread that rendered it, as soon as it is rendered, while the row is
  // still in that thread's cache; it is called for many rows at once.
  using RowDone = std::function<void(int y, ColorA* row)>;
  void RenderBand(TextureMap& map, int width, int height, int first, int count, ColorA* out,
                  RenderChannel channel = RenderChannel::COLOR, const RowDone& then = {}) const;
  // Update, then every row: out receives width x height values.
  void Render(TextureMap& map, TimeTick t, int width, int height, ColorA* out,
              RenderChannel channel = RenderChannel::COLOR) const;

  static float SampleU(int x, int width);
  static float SampleV(int y, int height);

 private:
  int threads;
};

}  // namespace standin
