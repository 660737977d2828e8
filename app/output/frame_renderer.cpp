#include "app/output/frame_renderer.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "app/output/exr_writer.h"
#include "app/output/not_number_pixels.h"
#include "standin/files/signal_cleanup.h"

namespace lumatide_host {

namespace {
// count rows from first on as the picture's file takes them, adding the pixels with a sample
// that is not a number to notNumbers. Each row is made ready on the thread that rendered it,
// while it is in that thread's cache, rather than in a pass of its own over the whole band.
void RenderRows(const standin::PlaneRenderer& renderer, TextureMap& map, int width, int height,
                int first, int count, ColorA* out, const PictureOptions& options,
                std::atomic<std::uint64_t>& notNumbers) {
  const auto pixels = static_cast<std::size_t>(width);
  renderer.RenderBand(map, width, height, first, count, out, options.channel,
                      [&](int, ColorA* row) {
    if (options.channel == standin::RenderChannel::BUMP) BumpGradient(row, pixels, options);
    if (options.channel == standin::RenderChannel::MONO && options.remap) {
      RemapHeight(row, pixels, options);
    }
    if (const std::uint64_t found = NotNumberPixels(row, pixels)) {
      notNumbers.fetch_add(found, std::memory_order_relaxed);
    }
  });
}

// Renders a frame's bands in order on a thread of its own, each into the buffer of the band
// FrameRenderer::BANDS before it once the writer has moved past that one. Without a thread of
// its own, each band renders when the writer asks for it.
class BandProducer {
 public:
  BandProducer(const standin::PlaneRenderer& renderer, TextureMap& map, int width, int height,
               int bandRows, const PictureOptions& options,
               std::array<ColorA*, FrameRenderer::BANDS> buffers,
               std::atomic<std::uint64_t>& notNumbers)
      : renderer(renderer),
        map(map),
        width(width),
        height(height),
        bandRows(bandRows),
        count((height + bandRows - 1) / bandRows),
        options(options),
        buffers(buffers),
        notNumbers(notNumbers) {
    const standin::SignalsHeldOff held;  // the band's threads leave the signals to the writer's
    try {
      thread = std::thread(&BandProducer::Run, this);
    } catch (const std::system_error&) {
    }
  }
  BandProducer(const BandProducer&) = delete;
  BandProducer& operator=(const BandProducer&) = delete;
  // A band being rendered is finished first: the writer may have stopped early.
  ~BandProducer() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    changed.notify_all();
    if (thread.joinable()) thread.join();
  }

  // Band k's pixels, once rendered; the bands before it are the producer's again.
  const ColorA* Band(int k) {
    if (!thread.joinable()) {
      Produce(k);
    } else {
      std::unique_lock<std::mutex> lock(mutex);
      released = k;
      changed.notify_all();
      changed.wait(lock, [&] { return rendered > k; });
    }
    return buffers[k % FrameRenderer::BANDS];
  }

 private:
  void Run() {
    for (int k = 0; k < count; ++k) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return stopping || k < released + FrameRenderer::BANDS; });
        if (stopping) return;
      }
      Produce(k);
      {
        const std::lock_guard<std::mutex> lock(mutex);
        rendered = k + 1;
      }
      changed.notify_all();
    }
  }

  void Produce(int k) {
    const int first = k * bandRows;
    RenderRows(renderer, map, width, height, first, std::min(bandRows, height - first),
               buffers[k % FrameRenderer::BANDS], options, notNumbers);
  }

  const standin::PlaneRenderer& renderer;
  TextureMap& map;
  const int width, height, bandRows, count;
  const PictureOptions& options;
  const std::array<ColorA*, FrameRenderer::BANDS> buffers;
  std::atomic<std::uint64_t>& notNumbers;

  std::mutex mutex;
  std::condition_variable changed;
  int rendered = 0;  // bands done
  int released = 0;  // the band the writer holds; those before it are free
  bool stopping = false;
  std::thread thread;
};
}  // namespace

FrameRenderer::FrameRenderer(int w, int h, int threads, const PictureOptions& options, int rows)
    : width(w),
      height(h),
      threads(threads),
      bandRows(rows > 0 ? std::min(rows, h) : BandRows(w, h)),
      options(options),
      renderer(threads) {
  SetWriterThreads(threads);
}

int FrameRenderer::BandRows(int w, int h) {
  const std::uint64_t row = static_cast<std::uint64_t>(std::max(w, 1)) * sizeof(ColorA);
  const std::uint64_t fit = PIXEL_BUDGET / 2 / BANDS / row;
  return static_cast<int>(std::clamp<std::uint64_t>(fit, 1, static_cast<std::uint64_t>(std::max(h, 1))));
}

std::uint64_t FrameRenderer::BytesFor(int w, int h) {
  return static_cast<std::uint64_t>(BANDS) * static_cast<std::uint64_t>(BandRows(w, h)) *
         static_cast<std::uint64_t>(w) * sizeof(ColorA);
}

bool FrameRenderer::RenderToFile(TextureMap& map, TimeTick t, const std::string& path,
                                 ImageFormat format, std::string& error) {
  notNumbers.store(0, std::memory_order_relaxed);
  if (WritesRows(format, options)) {
    // The writer's threads render the rows of each block they compress: no bands.
    standin::PlaneRenderer::Update(map, t);
    const standin::PlaneRenderer one(1);
    const PixelRows rows = [&](int first, int count, ColorA* out) {
      RenderRows(one, map, width, height, first, count, out, options, notNumbers);
    };
    return WriteImageRows(path, options, width, height, threads, rows, PIXEL_BUDGET, error);
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(bandRows);
  std::array<ColorA*, BANDS> buffers{};
  for (int k = 0; k < BANDS; ++k) {
    if (!bands[k]) {
      bands[k].reset(static_cast<ColorA*>(::operator new(count * sizeof(ColorA), std::nothrow)));
    }
    if (!bands[k]) {
      error = "not enough memory for " + std::to_string(width) + " x " +
              std::to_string(bandRows) + " pixels";
      return false;
    }
    buffers[k] = bands[k].get();
  }
  standin::PlaneRenderer::Update(map, t);
  BandProducer producer(renderer, map, width, height, bandRows, options, buffers, notNumbers);
  const PixelBands pixels{bandRows, [&producer](int k) { return producer.Band(k); }};
  return WriteImage(path, format, options, width, height, threads, pixels, error);
}

}  // namespace lumatide_host
