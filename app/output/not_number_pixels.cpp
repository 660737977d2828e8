#include "app/output/not_number_pixels.h"

// Highway compiles this file once for each instruction set it targets and picks one at run
// time.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "app/output/not_number_pixels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <cmath>

namespace lumatide_host {

HWY_BEFORE_NAMESPACE();
namespace not_number_pixels {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

static_assert(sizeof(ColorA) == 4 * sizeof(float), "a pixel is its four channels");

std::uint64_t Counted(const ColorA* pixels, std::size_t count) {
  std::uint64_t found = 0;
  for (const ColorA* p = pixels; p != pixels + count; ++p) {
    found += std::isnan(p->r) | std::isnan(p->g) | std::isnan(p->b) | std::isnan(p->a);
  }
  return found;
}

// Almost every picture holds none: a stretch of pixels, four vectors of samples, is looked at
// as a whole, and counted pixel by pixel only when it holds one.
std::uint64_t NotNumberPixelsOn(const ColorA* pixels, std::size_t count) {
  const hn::ScalableTag<float> d;
  const std::size_t n = hn::Lanes(d);  // pixels a stretch
  const auto* samples = reinterpret_cast<const float*>(pixels);
  std::uint64_t found = 0;
  std::size_t i = 0;
  for (; i + n <= count; i += n) {
    const float* s = samples + 4 * i;
    const auto any = hn::Or(hn::Or(hn::IsNaN(hn::LoadU(d, s)), hn::IsNaN(hn::LoadU(d, s + n))),
                            hn::Or(hn::IsNaN(hn::LoadU(d, s + 2 * n)),
                                   hn::IsNaN(hn::LoadU(d, s + 3 * n))));
    if (!hn::AllFalse(d, any)) found += Counted(pixels + i, n);
  }
  return found + Counted(pixels + i, count - i);
}
}  // namespace HWY_NAMESPACE
}  // namespace not_number_pixels
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace not_number_pixels {
HWY_EXPORT(NotNumberPixelsOn);
}  // namespace not_number_pixels

std::uint64_t NotNumberPixels(const ColorA* pixels, std::size_t count) {
  // Named unqualified, so that a build of one instruction set (static dispatch) finds it too.
  using namespace not_number_pixels;
  return HWY_DYNAMIC_DISPATCH(NotNumberPixelsOn)(pixels, count);
}
#endif

}  // namespace lumatide_host
