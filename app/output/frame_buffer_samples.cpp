#include "app/output/frame_buffer_samples.h"

// Highway compiles this file once for each instruction set it targets and picks one at run
// time; every build does the same IEEE operations, in double precision, as FrameBufferChannel.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "app/output/frame_buffer_samples.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <bit>

#include "app/output/srgb.h"
#include "host/float_convert.h"

namespace lumatide_host {

HWY_BEFORE_NAMESPACE();
namespace frame_buffer_samples {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Lanes(d) channels from i on: not above zero (or not a number) is 0, above one is one, then
// c * (2^bits - 1) + 0.5 truncated, which the clamp keeps in range.
template <class D>
HWY_INLINE void Channels(D d, const float* channels, std::size_t i, double scale, int bits,
                         std::uint8_t* out) {
  using V = hn::Vec<D>;
  const hn::Rebind<float, D> df;
  const hn::Rebind<std::int32_t, D> di;
  const V c = hn::PromoteTo(d, hn::LoadU(df, channels + i));
  const V clamped = hn::IfThenElseZero(hn::Gt(c, hn::Zero(d)), hn::Min(c, hn::Set(d, 1.0)));
  const auto n = hn::DemoteTo(di, hn::Add(hn::Mul(clamped, hn::Set(d, scale)), hn::Set(d, 0.5)));
  if (bits == 8) {
    hn::StoreU(hn::DemoteTo(hn::Rebind<std::uint8_t, D>(), n), hn::Rebind<std::uint8_t, D>(),
               out + i);
  } else {
#if HWY_TARGET == HWY_SCALAR
    // One lane, which cannot be taken as bytes.
    const auto sample = static_cast<std::uint16_t>(hn::GetLane(n));
    out[2 * i] = static_cast<std::uint8_t>(sample >> 8);
    out[2 * i + 1] = static_cast<std::uint8_t>(sample & 0xFF);
#else
    // The two bytes of each sample swapped, so that memory, low byte first, holds the high first.
    static_assert(std::endian::native == std::endian::little);
    const hn::Rebind<std::uint16_t, D> d16;
    const hn::Repartition<std::uint8_t, decltype(d16)> d8;
    const auto sample = hn::DemoteTo(d16, n);
    hn::StoreU(hn::BitCast(d8, hn::Or(hn::ShiftLeft<8>(sample), hn::ShiftRight<8>(sample))), d8,
               out + 2 * i);
#endif
  }
}

void PackFrameBufferChannelsOn(const float* channels, std::size_t count, int bits,
                               std::uint8_t* out) {
  const double scale = bits == 8 ? 255.0 : 65535.0;
  const hn::ScalableTag<double> d;
  const std::size_t n = hn::Lanes(d);
  std::size_t i = 0;
  for (; i + n <= count; i += n) Channels(d, channels, i, scale, bits, out);
  const hn::CappedTag<double, 1> d1;
  for (; i < count; ++i) Channels(d1, channels, i, scale, bits, out);
}
}  // namespace HWY_NAMESPACE
}  // namespace frame_buffer_samples
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace frame_buffer_samples {
HWY_EXPORT(PackFrameBufferChannelsOn);
}  // namespace frame_buffer_samples

void PackFrameBufferChannels(const float* channels, std::size_t count, int bits,
                             std::uint8_t* out) {
  // Named unqualified, so that a build of one instruction set (static dispatch) finds it too.
  using namespace frame_buffer_samples;
  HWY_DYNAMIC_DISPATCH(PackFrameBufferChannelsOn)(channels, count, bits, out);
}

std::uint16_t FrameBufferChannel(float c, int bits, bool srgb) {
  if (!(c > 0.0f)) return 0;  // below zero, or not a number
  if (c > 1.0f) c = 1.0f;
  const double encoded = srgb ? LinearToSrgb(c) : static_cast<double>(c);
  std::int64_t n = 0;
  TruncateToInt64(encoded * ((1 << bits) - 1) + 0.5, n);  // in range after the clamp
  return static_cast<std::uint16_t>(n);
}
#endif

}  // namespace lumatide_host
