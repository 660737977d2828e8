// PNG's row filters on the vector unit give, for every filter and row length and on every
// instruction set they are built for, the type and bytes that the filters' definitions and
// libpng's choice give a byte at a time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "standin/images/png_row_filter.h"
#include "support/case_name.h"
#include "support/vector_targets.h"

using namespace standin;

namespace {
using Bytes = std::vector<std::uint8_t>;

enum Filter { NONE, SUB, UP, AVERAGE, PAETH };

// The predictor of filter f from the bytes left (a), above (b) and above-left (c), as PNG
// defines it.
int Predictor(int f, int a, int b, int c) {
  switch (f) {
    case SUB: return a;
    case UP: return b;
    case AVERAGE: return (a + b) / 2;
    case PAETH: {
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    }
    default: return 0;
  }
}

Bytes Filtered(int f, const Bytes& row, const Bytes& prior, std::size_t bpp) {
  Bytes out(row.size());
  for (std::size_t i = 0; i < row.size(); ++i) {
    const int a = i < bpp ? 0 : row[i - bpp], c = i < bpp ? 0 : prior[i - bpp];
    out[i] = static_cast<std::uint8_t>(row[i] - Predictor(f, a, prior[i], c));
  }
  return out;
}

// libpng's choice: the smallest sum of the bytes' magnitudes as signed bytes, the first on a tie.
Bytes Expected(const Bytes& row, const Bytes& prior, std::size_t bpp, bool quick) {
  Bytes best;
  std::uint64_t bestSum = 0;
  for (int f = quick ? SUB : NONE; f <= (quick ? SUB : PAETH); ++f) {
    const Bytes bytes = Filtered(f, row, prior, bpp);
    std::uint64_t sum = 0;
    for (std::uint8_t v : bytes) sum += v < 128 ? v : 256 - v;
    if (best.empty() || sum < bestSum) {
      bestSum = sum;
      best.assign(1, static_cast<std::uint8_t>(f));
      best.insert(best.end(), bytes.begin(), bytes.end());
    }
  }
  return best;
}

struct RowCase {
  const char* name;
  std::size_t bpp, pixels;
  int madeFor;  // the filter that predicts the row exactly, or -1 for noise
  int wins;     // the filter chosen, on a row long enough to tell them apart; -1: any
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

// The row above is noise; the row is what filter madeFor predicts from it, built left to right,
// give or take one, so that the filter's bytes sum smallest; or noise.
void MakeRows(const RowCase& c, unsigned seed, Bytes& row, Bytes& prior) {
  std::mt19937 random(seed);
  const std::size_t size = c.bpp * c.pixels;
  prior.resize(size);
  row.resize(size);
  for (std::uint8_t& b : prior) b = static_cast<std::uint8_t>(random());
  for (std::size_t i = 0; i < size; ++i) {
    const int a = i < c.bpp ? 0 : row[i - c.bpp], cc = i < c.bpp ? 0 : prior[i - c.bpp];
    const int nearby = static_cast<int>(random() % 3) - 1;
    row[i] = static_cast<std::uint8_t>(
        c.madeFor < 0 ? random() : Predictor(c.madeFor, a, prior[i], cc) + nearby);
  }
}

class PngRowFilter : public ::testing::TestWithParam<RowCase> {};

TEST_P(PngRowFilter, GivesTheBytesOfTheFiltersDefinitionsAndLibpngsChoice) {
  const RowCase& c = GetParam();
  for (unsigned seed : {1u, 2u, 3u}) {
    Bytes row, prior;
    MakeRows(c, seed, row, prior);
    for (bool quick : {false, true}) {
      SCOPED_TRACE(std::string("seed ") + std::to_string(seed) + (quick ? ", quick" : ""));
      const Bytes want = Expected(row, prior, c.bpp, quick);
      OnEveryVectorTarget([&] {
        Bytes got(row.size() + 1, 0xA5);
        FilterPngRow(row.data(), prior.data(), row.size(), c.bpp, quick, got.data());
        ASSERT_EQ(got, want);
      });
      if (!quick && c.wins >= 0) {
        EXPECT_EQ(want[0], c.wins) << "the case does not pick its filter";
      }
    }
  }
}

// Lengths on either side of the vector widths (16, 32 and 64 bytes) and a wide row, for every
// pixel size a PNG of 8 or 16 bits takes; each filter wins somewhere, Paeth on every branch.
INSTANTIATE_TEST_SUITE_P(
    Rows, PngRowFilter,
    ::testing::Values(RowCase{"one_gray_byte", 1, 1, -1, -1}, RowCase{"one_rgba16_pixel", 8, 1, -1, -1},
                      RowCase{"noise_gray_15", 1, 15, -1, -1}, RowCase{"noise_gray_17", 1, 17, -1, -1},
                      RowCase{"noise_rgb_11", 3, 11, -1, -1}, RowCase{"noise_rgba_8", 4, 8, -1, -1},
                      RowCase{"noise_rgba_9", 4, 9, -1, -1}, RowCase{"noise_rgb16_11", 6, 11, -1, -1},
                      RowCase{"noise_gray16_33", 2, 33, -1, -1}, RowCase{"noise_rgba16_17", 8, 17, -1, -1},
                      RowCase{"noise_rgb_wide", 3, 1031, -1, -1},
                      RowCase{"none_rgba_wide", 4, 1027, NONE, NONE},
                      RowCase{"sub_rgb_31", 3, 31, SUB, SUB}, RowCase{"sub_gray_wide", 1, 4099, SUB, SUB},
                      RowCase{"up_rgba_41", 4, 41, UP, UP}, RowCase{"up_rgb16_wide", 6, 1001, UP, UP},
                      RowCase{"average_rgba_16", 4, 16, AVERAGE, AVERAGE},
                      RowCase{"average_gray16_wide", 2, 2053, AVERAGE, AVERAGE},
                      RowCase{"paeth_rgb_53", 3, 53, PAETH, -1},
                      RowCase{"paeth_rgba16_wide", 8, 1025, PAETH, PAETH}),
    CaseName());
}  // namespace
