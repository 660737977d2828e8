#include "texture/preview_rows.h"

// Highway compiles this file once for each instruction set it targets and picks one at run
// time; every build does the same IEEE operations in the same order, so all give the same bits
// as a plain loop does.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "texture/preview_rows.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace preview_rows {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// Lanes(d) pixels from x on.
template <class D>
HWY_INLINE void Pixels(D d, const float* sines, std::size_t x, double rowCosine,
                       const Color& high, const Color& low, std::uint64_t* pixels) {
  using V = hn::Vec<D>;
  const hn::Rebind<float, D> df;
  const hn::Rebind<std::int32_t, D> di32;
  const hn::RebindToUnsigned<D> du;
  const hn::RebindToSigned<D> di;
  const V one = hn::Set(d, 1.0);
  const V t = hn::Add(hn::PromoteTo(d, hn::LoadU(df, sines + x)), hn::Set(d, rowCosine));
  const V oneMinusT = hn::Sub(one, t);
  auto channel = [&](float h, float l) {
    const V value = hn::Add(hn::Mul(oneMinusT, hn::Set(d, h)), hn::Mul(t, hn::Set(d, l)));
    const V rounded = hn::PromoteTo(d, hn::DemoteTo(df, value));
    // Not at least zero (below it, or not a number) is 0; the mask also drops what Min makes
    // of a NaN.
    const V clamped = hn::IfThenElseZero(hn::Ge(rounded, hn::Zero(d)), hn::Min(rounded, one));
    const auto truncated = hn::DemoteTo(di32, hn::Mul(clamped, hn::Set(d, 65535.0)));
    return hn::BitCast(du, hn::PromoteTo(di, truncated));
  };
  const auto alpha = hn::Set(du, std::uint64_t{0xFFFF} << 48);
  const auto rg = hn::Or(channel(high.r, low.r), hn::ShiftLeft<16>(channel(high.g, low.g)));
  const auto ba = hn::Or(hn::ShiftLeft<32>(channel(high.b, low.b)), alpha);
  hn::StoreU(hn::Or(rg, ba), du, pixels + x);
}

void PreviewRowOn(const float* sines, std::size_t count, double rowCosine, const Color& high,
                  const Color& low, std::uint64_t* pixels) {
  const hn::ScalableTag<double> d;
  const std::size_t n = hn::Lanes(d);
  std::size_t x = 0;
  for (; x + n <= count; x += n) Pixels(d, sines, x, rowCosine, high, low, pixels);
  const hn::CappedTag<double, 1> d1;
  for (; x < count; ++x) Pixels(d1, sines, x, rowCosine, high, low, pixels);
}
}  // namespace HWY_NAMESPACE
}  // namespace preview_rows
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace preview_rows {
HWY_EXPORT(PreviewRowOn);
}  // namespace preview_rows

void PreviewRow(const float* sines, std::size_t count, double rowCosine, const Color& high,
                const Color& low, std::uint64_t* pixels) {
  // Named unqualified, so that a build of one instruction set (static dispatch) finds it too.
  using namespace preview_rows;
  HWY_DYNAMIC_DISPATCH(PreviewRowOn)(sines, count, rowCosine, high, low, pixels);
}
#endif
