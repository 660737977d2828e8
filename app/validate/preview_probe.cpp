/*
 * Plays the host's part while a texture draws its preview, and records what it does. The probe
 * puts itself in TheManager's place, so the texture's bitmaps come from Create and note each pixel
 * written. MakeHandle sums up the bitmap it is given, and the handles report their deletion to the
 * probe, which must therefore outlive both bitmaps and handles.
 */
#include "app/validate/preview_probe.h"

#include <cstdint>

namespace lumatide_host {

class PreviewProbe::CheckedBitmap : public Bitmap {
 public:
  // written takes its size from pixels, so pixels has to stay declared ahead of it.
  CheckedBitmap(PreviewProbe& probe, int width, int height)
      : probe(probe), width(width), height(height),
        pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
        written(pixels.size(), false) {}
  int Width() override { return width; }
  int Height() override { return height; }
  int PutPixels(int x, int y, int count, const BMM_Color_64* source) override {
    // A run that is partly outside is refused whole, so its inner pixels stay unwritten too.
    if (!Inside(x, y, count)) {
      if (probe.outside.empty()) {
        probe.outside = std::to_string(count) + " pixels from (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") into " + std::to_string(width) + " x " + std::to_string(height);
      }
      return 0;
    }
    for (int i = 0; i < count; ++i) {
      const std::size_t at = Index(x + i, y);
      pixels[at] = source[i];
      written[at] = true;
    }
    return count;
  }
  int GetPixels(int x, int y, int count, BMM_Color_64* target) override {
    if (!Inside(x, y, count)) return 0;
    for (int i = 0; i < count; ++i) target[i] = pixels[Index(x + i, y)];
    return count;
  }
  PreviewProbe& probe;
  int width, height;
  std::vector<BMM_Color_64> pixels;
  std::vector<bool> written;

 private:
  bool Inside(int x, int y, int count) const {
    // Comparing with width - x avoids the overflow that x + count could have. At width 17 and x
    // 15, a count of 2 fits and 3 does not.
    return x >= 0 && y >= 0 && y < height && count >= 0 && count <= width - x;
  }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  }
};

class PreviewProbe::Handle final : public DisplayHandle {
 public:
  explicit Handle(PreviewProbe& probe) : probe(probe) { ++probe.liveHandles; }
  // The object's own address is never 0, which the preview check relies on.
  DWORD_PTR Value() override { return reinterpret_cast<DWORD_PTR>(this); }
  void Delete() override {
    --probe.liveHandles;
    delete this;
  }

 private:
  // Private, so a handle can end only through Delete, which keeps the count right.
  ~Handle() = default;
  PreviewProbe& probe;
};

PreviewProbe::PreviewProbe(int size) : size(size), previous(TheManager) { TheManager = this; }

PreviewProbe::~PreviewProbe() { TheManager = previous; }

Bitmap* PreviewProbe::Create(BitmapInfo* info) {
  if (!info || info->Type() != BMM_TRUE_64 || info->Width() == 0 || info->Height() == 0) return nullptr;
  return new CheckedBitmap(*this, info->Width(), info->Height());
}

DisplayHandle* PreviewProbe::MakeHandle(Bitmap* bitmap, int) {
  // Starts afresh, so the last handover is the one that Result shows.
  handed = Handed{};
  handed.made = true;
  handed.outside = outside;
  auto* checked = dynamic_cast<CheckedBitmap*>(bitmap);
  if (checked) {
    handed.bitmap = true;
    handed.width = checked->width;
    handed.height = checked->height;
    for (std::size_t i = 0; i < checked->written.size(); ++i) {
      if (checked->written[i]) continue;
      if (handed.unwritten++ == 0) {
        const std::size_t w = static_cast<std::size_t>(checked->width);
        // At width 17, index 20 is "(3, 1)".
        handed.firstUnwritten = "(" + std::to_string(i % w) + ", " + std::to_string(i / w) + ")";
      }
    }
  }
  return new Handle(*this);
}

}  // namespace lumatide_host
