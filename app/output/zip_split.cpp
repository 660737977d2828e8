#include "app/output/zip_split.h"

// Highway compiles this file once for each instruction set it targets and picks one at run
// time; every build computes each byte with the same integer operations.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "app/output/zip_split.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <bit>
#include <cstring>

namespace lumatide_host {

HWY_BEFORE_NAMESPACE();
namespace zip_split {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

static_assert(std::endian::native == std::endian::little,
              "OpenEXR's samples are little-endian, as this machine's");
static_assert(sizeof(ColorA) == 4 * sizeof(float), "a pixel is its four channels");

// A sample's bytes b0 b1 b2 b3 as the 16-bit words b0 b2 (first) and b1 b3 (second).
template <class D, class V>
HWY_INLINE void Halves(D d, V bits, V& first, V& second) {
  const V low = hn::Set(d, 0xFF), high = hn::Set(d, 0xFF00);
  first = hn::Or(hn::And(bits, low), hn::And(hn::ShiftRight<8>(bits), high));
  second = hn::Or(hn::And(hn::ShiftRight<8>(bits), low), hn::And(hn::ShiftRight<16>(bits), high));
}

void SplitFloatRowOn(const ColorA* row, int width, const std::size_t* offsets, int count,
                     std::size_t at, std::uint8_t* evens, std::uint8_t* odds) {
  const hn::ScalableTag<std::uint32_t> d;
  const hn::RebindToSigned<decltype(d)> di;  // the demotion to 16 bits starts from signed lanes
  const hn::Rebind<std::uint16_t, decltype(d)> d16;
  const std::size_t n = hn::Lanes(d), pixels = static_cast<std::size_t>(width);
  const auto* words = reinterpret_cast<const std::uint32_t*>(row);
  std::size_t x = 0;
  for (; x + n <= pixels; x += n) {
    hn::Vec<decltype(d)> v[4];
    hn::LoadInterleaved4(d, words + 4 * x, v[0], v[1], v[2], v[3]);
    for (int c = 0; c < count; ++c) {
      hn::Vec<decltype(d)> first, second;
      Halves(d, v[offsets[c] / sizeof(float)], first, second);
      const std::size_t to = at + 2 * (static_cast<std::size_t>(c) * pixels + x);
      hn::StoreU(hn::DemoteTo(d16, hn::BitCast(di, first)), d16,
                 reinterpret_cast<std::uint16_t*>(evens + to));
      hn::StoreU(hn::DemoteTo(d16, hn::BitCast(di, second)), d16,
                 reinterpret_cast<std::uint16_t*>(odds + to));
    }
  }
  const hn::CappedTag<std::uint32_t, 1> d1;
  for (; x < pixels; ++x) {
    for (int c = 0; c < count; ++c) {
      std::uint32_t bits;
      std::memcpy(&bits, reinterpret_cast<const char*>(row + x) + offsets[c], sizeof bits);
      hn::Vec<decltype(d1)> first, second;
      Halves(d1, hn::Set(d1, bits), first, second);
      const std::size_t to = at + 2 * (static_cast<std::size_t>(c) * pixels + x);
      const auto a = static_cast<std::uint16_t>(hn::GetLane(first));
      const auto b = static_cast<std::uint16_t>(hn::GetLane(second));
      std::memcpy(evens + to, &a, sizeof a);
      std::memcpy(odds + to, &b, sizeof b);
    }
  }
}

void PredictZipBytesOn(const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
  const hn::ScalableTag<std::uint8_t> d;
  const std::size_t n = hn::Lanes(d);
  const auto bias = hn::Set(d, 128);
  out[0] = in[0];
  std::size_t i = 1;
  for (; i + n <= size; i += n) {
    hn::StoreU(hn::Add(hn::Sub(hn::LoadU(d, in + i), hn::LoadU(d, in + i - 1)), bias), d, out + i);
  }
  for (; i < size; ++i) out[i] = static_cast<std::uint8_t>(in[i] - in[i - 1] + 128);
}
}  // namespace HWY_NAMESPACE
}  // namespace zip_split
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace zip_split {
HWY_EXPORT(SplitFloatRowOn);
HWY_EXPORT(PredictZipBytesOn);
}  // namespace zip_split

// Named unqualified, so that a build of one instruction set (static dispatch) finds them too.
void SplitFloatRow(const ColorA* row, int width, const std::size_t* offsets, int count,
                   std::size_t at, std::uint8_t* evens, std::uint8_t* odds) {
  using namespace zip_split;
  HWY_DYNAMIC_DISPATCH(SplitFloatRowOn)(row, width, offsets, count, at, evens, odds);
}

void PredictZipBytes(const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
  using namespace zip_split;
  HWY_DYNAMIC_DISPATCH(PredictZipBytesOn)(in, size, out);
}
#endif

}  // namespace lumatide_host
