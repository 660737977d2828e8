#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "texture/lumatide.h"
#include "texture/preview_rows.h"
#include "texture/wave_blend.h"

namespace {
constexpr int MAX_PREVIEW_SIZE = 0xFFFF;  // what the description's 16-bit width can hold
}  // namespace

int Lumatide::SupportsDisplayTexture() noexcept { return 1; }

void Lumatide::ActivateDisplayTexture(int on) noexcept {
  if (on == 0) DiscardDisplayHandle();
}

void Lumatide::DiscardDisplayHandle() noexcept {
  if (!displayHandle) return;
  displayHandle->Delete();
  displayHandle = nullptr;
}

DWORD_PTR Lumatide::GetDisplayHandle(TimeTick t, DisplayHandleMaker& maker) noexcept {
  if (displayHandle) return displayHandle->Value();
  Interval scratch = NEVER;
  UpdateCache(t, scratch);
  const int size = maker.Size();
  Bitmap* bitmap = BuildPreviewBitmap(size);
  const int flags = coordGen->DisplayFlags();
  displayHandle = maker.MakeHandle(bitmap, flags);
  delete bitmap;
  return displayHandle ? displayHandle->Value() : 0;
}

// A bitmap that cannot be filled, for want of its description or its buffers, is deleted.
Bitmap* Lumatide::BuildPreviewBitmap(int size) noexcept {
  if (size < 0 || size > MAX_PREVIEW_SIZE) return nullptr;
  // PreviewRow packs each pixel into 64 bits in the channels' order in memory.
  static_assert(sizeof(BMM_Color_64) == sizeof(std::uint64_t) &&
                std::is_trivially_copyable_v<BMM_Color_64> &&
                std::endian::native == std::endian::little);
  std::unique_ptr<Bitmap> bitmap;
  const bool built = CompletesWithinMemory([&] {
    BitmapInfo info;
    info.SetName("RipTemp");
    info.SetWidth(static_cast<std::uint16_t>(size));
    info.SetHeight(static_cast<std::uint16_t>(size));
    info.SetType(BMM_TRUE_64);
    bitmap.reset(TheManager->Create(&info));
    if (!bitmap) return;
    std::unique_ptr<BMM_Color_64[]> row(new BMM_Color_64[size]());
    std::unique_ptr<std::uint64_t[]> packed(new std::uint64_t[size]);
    std::unique_ptr<float[]> sines(new float[size]);
    if (size == 0) return;

    // u and v accumulate by single-precision steps; each row starts on its edge at u = 0
    // while v samples the row's centre. So every row meets the same u, and the sine term
    // (rounded to 32 bits) is worked out once per column, the cosine once per row.
    const WaveShape wave{uxPhase, uxIter, vyPhase, vyIter};
    const float d = 1.0f / static_cast<float>(size);
    float u = 0.0f;
    for (int x = 0; x < size; ++x) {
      sines[x] = PreviewSine(wave, u);
      u = u + d;
    }
    float v = static_cast<float>(1.0 - 0.5 * (1.0 / size));
    for (int y = 0; y < size; ++y) {
      PreviewRow(sines.get(), static_cast<std::size_t>(size), PreviewCosine(wave, v),
                 inputColor[0], inputColor[1], packed.get());
      std::memcpy(static_cast<void*>(row.get()), packed.get(),
                  static_cast<std::size_t>(size) * sizeof(BMM_Color_64));
      bitmap->PutPixels(0, y, size, row.get());
      v = v - d;
    }
  });
  return built ? bitmap.release() : nullptr;
}
