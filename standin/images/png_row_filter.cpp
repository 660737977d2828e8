#include "standin/images/png_row_filter.h"

// Highway compiles this file once for each instruction set it targets and picks one at run
// time; every build computes each byte with the same integer arithmetic.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "standin/images/png_row_filter.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

namespace standin {

HWY_BEFORE_NAMESPACE();
namespace png_row_filter {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// PNG's filter types.
enum Filter { NONE, SUB, UP, AVERAGE, PAETH, FILTERS };

// The byte x less the filter's predictor from a (the byte bpp to the left), b (the byte above)
// and c (above and to the left), modulo 256.
template <int FILTER>
HWY_INLINE std::uint8_t Residue(int x, int a, int b, int c) {
  int predicted = 0;
  if constexpr (FILTER == SUB) predicted = a;
  if constexpr (FILTER == UP) predicted = b;
  if constexpr (FILTER == AVERAGE) predicted = (a + b) / 2;
  if constexpr (FILTER == PAETH) {
    const int p = a + b - c, pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p,
              pc = p > c ? p - c : c - p;
    predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
  }
  return static_cast<std::uint8_t>(x - predicted);
}

// The same for Lanes(d) bytes at once, in 8 bits throughout.
template <int FILTER, class D, class V = hn::Vec<D>>
HWY_INLINE V Residue(D d, V x, V a, V b, V c) {
  if constexpr (FILTER == NONE) return x;
  if constexpr (FILTER == SUB) return hn::Sub(x, a);
  if constexpr (FILTER == UP) return hn::Sub(x, b);
  if constexpr (FILTER == AVERAGE) {
    // (a + b) / 2 rounded down is the rounded-up average less the odd bit.
    const V odd = hn::And(hn::Xor(a, b), hn::Set(d, std::uint8_t{1}));
    return hn::Sub(x, hn::Sub(hn::AverageRound(a, b), odd));
  }
  if constexpr (FILTER == PAETH) {
    // pa = |b - c| and pb = |a - c|; pc = |(b - c) + (a - c)| is pa + pb where the two
    // differences have the same sign, else |pa - pb|. pa + pb saturates at 255, which keeps
    // both pa <= pc and pb <= pc true, as they are.
    const V pa = hn::Sub(hn::Max(b, c), hn::Min(b, c));
    const V pb = hn::Sub(hn::Max(a, c), hn::Min(a, c));
    const V bUp = hn::VecFromMask(d, hn::Eq(hn::Max(b, c), b));
    const V aUp = hn::VecFromMask(d, hn::Eq(hn::Max(a, c), a));
    const auto sameSign = hn::Eq(hn::Xor(bUp, aUp), hn::Zero(d));
    const V pc = hn::IfThenElse(sameSign, hn::SaturatedAdd(pa, pb),
                                hn::Sub(hn::Max(pa, pb), hn::Min(pa, pb)));
    const auto takeA = hn::Eq(hn::Min(pa, hn::Min(pb, pc)), pa);
    const auto takeB = hn::Eq(hn::Min(pb, pc), pb);
    return hn::Sub(x, hn::IfThenElse(takeA, a, hn::IfThenElse(takeB, b, c)));
  }
}

// Calls vector(i, x, a, b, c) for Lanes(d) bytes from i on and scalar(i, x, a, b, c) for one
// byte, once for each byte of the row, left to right. The first pixel has nothing to its left.
template <class D, class Vector, class Scalar>
HWY_INLINE void Sweep(D d, const std::uint8_t* row, const std::uint8_t* prior, std::size_t size,
                      std::size_t bpp, const Vector& vector, const Scalar& scalar) {
  const std::size_t left = bpp < size ? bpp : size, n = hn::Lanes(d);
  std::size_t i = 0;
  for (; i < left; ++i) scalar(i, row[i], 0, prior[i], 0);
  for (; i + n <= size; i += n) {
    vector(i, hn::LoadU(d, row + i), hn::LoadU(d, row + i - bpp), hn::LoadU(d, prior + i),
           hn::LoadU(d, prior + i - bpp));
  }
  for (; i < size; ++i) scalar(i, row[i], row[i - bpp], prior[i], prior[i - bpp]);
}

// The magnitude of a byte taken as signed: 128 for 0x80.
HWY_INLINE std::uint64_t Magnitude(std::uint8_t v) { return v < 128 ? v : 256 - v; }

// What every filter's bytes sum to in magnitude, into sums.
template <class D>
HWY_INLINE void SumEvery(D d, const std::uint8_t* row, const std::uint8_t* prior,
                         std::size_t size, std::size_t bpp, std::uint64_t* sums) {
  using V = hn::Vec<D>;
  const hn::Repartition<std::uint64_t, D> d64;
  auto none = hn::Zero(d64), sub = none, up = none, average = none, paeth = none;
  // min(v, -v) of a byte is its magnitude taken as signed; SumsOf8 adds eight at a time.
  const auto add = [&](auto& sum, V v) {
    sum = hn::Add(sum, hn::SumsOf8(hn::Min(v, hn::Sub(hn::Zero(d), v))));
  };
  Sweep(
      d, row, prior, size, bpp,
      [&](std::size_t, V x, V a, V b, V c) {
        add(none, Residue<NONE>(d, x, a, b, c));
        add(sub, Residue<SUB>(d, x, a, b, c));
        add(up, Residue<UP>(d, x, a, b, c));
        add(average, Residue<AVERAGE>(d, x, a, b, c));
        add(paeth, Residue<PAETH>(d, x, a, b, c));
      },
      [&](std::size_t, int x, int a, int b, int c) {
        sums[NONE] += Magnitude(Residue<NONE>(x, a, b, c));
        sums[SUB] += Magnitude(Residue<SUB>(x, a, b, c));
        sums[UP] += Magnitude(Residue<UP>(x, a, b, c));
        sums[AVERAGE] += Magnitude(Residue<AVERAGE>(x, a, b, c));
        sums[PAETH] += Magnitude(Residue<PAETH>(x, a, b, c));
      });
  const auto total = [&](auto sum) { return hn::GetLane(hn::SumOfLanes(d64, sum)); };
  sums[NONE] += total(none);
  sums[SUB] += total(sub);
  sums[UP] += total(up);
  sums[AVERAGE] += total(average);
  sums[PAETH] += total(paeth);
}

template <int FILTER, class D>
HWY_INLINE void Write(D d, const std::uint8_t* row, const std::uint8_t* prior, std::size_t size,
                      std::size_t bpp, std::uint8_t* out) {
  using V = hn::Vec<D>;
  Sweep(
      d, row, prior, size, bpp,
      [&](std::size_t i, V x, V a, V b, V c) {
        hn::StoreU(Residue<FILTER>(d, x, a, b, c), d, out + i);
      },
      [&](std::size_t i, int x, int a, int b, int c) { out[i] = Residue<FILTER>(x, a, b, c); });
}

void FilterPngRowOn(const std::uint8_t* row, const std::uint8_t* prior, std::size_t size,
                    std::size_t bpp, bool quick, std::uint8_t* out) {
  const hn::ScalableTag<std::uint8_t> d;
  int best = SUB;
  if (!quick) {
    std::uint64_t sums[FILTERS] = {};
    SumEvery(d, row, prior, size, bpp, sums);
    best = NONE;
    for (int f = SUB; f < FILTERS; ++f) {
      if (sums[f] < sums[best]) best = f;
    }
  }
  out[0] = static_cast<std::uint8_t>(best);
  switch (best) {
    case NONE: return Write<NONE>(d, row, prior, size, bpp, out + 1);
    case SUB: return Write<SUB>(d, row, prior, size, bpp, out + 1);
    case UP: return Write<UP>(d, row, prior, size, bpp, out + 1);
    case AVERAGE: return Write<AVERAGE>(d, row, prior, size, bpp, out + 1);
    default: return Write<PAETH>(d, row, prior, size, bpp, out + 1);
  }
}
}  // namespace HWY_NAMESPACE
}  // namespace png_row_filter
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace png_row_filter {
HWY_EXPORT(FilterPngRowOn);
}  // namespace png_row_filter

void FilterPngRow(const std::uint8_t* row, const std::uint8_t* prior, std::size_t size,
                  std::size_t bpp, bool quick, std::uint8_t* out) {
  // Named unqualified, so that a build of one instruction set (static dispatch) finds it too.
  using namespace png_row_filter;
  HWY_DYNAMIC_DISPATCH(FilterPngRowOn)(row, prior, size, bpp, quick, out);
}
#endif

}  // namespace standin
