#pragma once
// Renders a channel of a texture at a time into an image file, a band of rows at a time: the
// next band renders on a thread of its own while the file takes the one before, so the pixels
// held stay within PIXEL_BUDGET whatever the picture's size. The bands serve every frame.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "app/output/image_writer.h"
#include "host/mtlbase.h"
#include "standin/images/plane_renderer.h"

namespace lumatide_host {

class FrameRenderer {
 public:
  // The pixels a render holds at once: BANDS bands of 32-bit float pixels take at most half of
  // it (a band is one row at the least), the writers' buffers the rest.
  static constexpr std::uint64_t PIXEL_BUDGET = std::uint64_t{256} << 20;
  static constexpr int BANDS = 2;

  // bandRows: the rows of a band; 0 for as many as PIXEL_BUDGET allows.
  FrameRenderer(int width, int height, int threads, const PictureOptions& options = {},
                int bandRows = 0);
  // The rows of a band of a width x height frame within PIXEL_BUDGET.
  static int BandRows(int width, int height);
  // The memory the bands of a width x height frame take.
  static std::uint64_t BytesFor(int width, int height);
  // False with a one-line error when memory runs out or the file cannot be written.
  bool RenderToFile(TextureMap& map, TimeTick t, const std::string& path, ImageFormat format,
                    std::string& error);
  // The pixels of the last render with a sample that is not a number (a PNG stores it as 0,
  // OpenEXR as it is).
  std::uint64_t NotNumbers() const { return notNumbers.load(std::memory_order_relaxed); }

 private:
  int width, height, threads, bandRows;
  PictureOptions options;
  standin::PlaneRenderer renderer;
  std::atomic<std::uint64_t> notNumbers{0};
  // The bands' pixels, allocated by the first render and never cleared: every pixel is
  // rendered before the writer reads it, and zeros written first would cost a pass over the
  // whole budget on one thread.
  struct Release {
    void operator()(ColorA* pixels) const { ::operator delete(pixels); }
  };
  std::unique_ptr<ColorA[], Release> bands[BANDS];
};

}  // namespace lumatide_host
