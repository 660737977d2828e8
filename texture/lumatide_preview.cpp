#include <cstdint>
#include <memory>
#include <new>

#include "host/float_convert.h"
#include "texture/lumatide.h"

namespace {
// One channel to 16 bits: clamped into [0, 1] first, so colors the wave pushes past the two
// inputs show as the nearest displayable value rather than wrapping around.
std::uint16_t Channel16(float c) {
  if (!(c >= 0.0f)) return 0;  // below zero, or not a number
  if (c > 1.0f) c = 1.0f;
  std::int64_t n = 0;
  if (!TruncateToInt64(static_cast<double>(c) * 65535.0, n)) return 0;
  return static_cast<std::uint16_t>(n & 0xFFFF);
}

constexpr int MAX_PREVIEW_SIZE = 0xFFFF;  // what the description's 16-bit width can hold
}  // namespace

int Lumatide::SupportsDisplayTexture() { return 1; }

void Lumatide::ActivateDisplayTexture(int on) {
  if (on == 0) DiscardDisplayHandle();
}

void Lumatide::DiscardDisplayHandle() {
  if (!displayHandle) return;
  displayHandle->Delete();
  displayHandle = nullptr;
}

DWORD Lumatide::GetDisplayHandle(TimeTick t, DisplayHandleMaker& maker) {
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

Bitmap* Lumatide::BuildPreviewBitmap(int size) {
  if (size < 0 || size > MAX_PREVIEW_SIZE) return nullptr;
  BitmapInfo info;
  info.SetName("RipTemp");
  info.SetWidth(static_cast<std::uint16_t>(size));
  info.SetHeight(static_cast<std::uint16_t>(size));
  info.SetType(BMM_TRUE_64);
  Bitmap* bitmap = TheManager->Create(&info);
  if (!bitmap) return nullptr;
  std::unique_ptr<BMM_Color_64[]> row(new (std::nothrow) BMM_Color_64[size]());
  if (!row) {
    delete bitmap;
    return nullptr;
  }
  if (size == 0) return bitmap;

  // u and v accumulate by single-precision steps; each row starts on its edge at u = 0 while
  // v samples the row's centre.
  const float d = 1.0f / static_cast<float>(size);
  float v = static_cast<float>(1.0 - 0.5 * (1.0 / size));
  for (int y = 0; y < size; ++y) {
    float u = 0.0f;
    for (int x = 0; x < size; ++x) {
      const ColorA c = PreviewColor(u, v);
      row[x] = {Channel16(c.r), Channel16(c.g), Channel16(c.b), 0xFFFF};
      u = u + d;
    }
    bitmap->PutPixels(0, y, size, row.get());
    v = v - d;
  }
  return bitmap;
}
