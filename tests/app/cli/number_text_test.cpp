// Numbers and colors as users type them: what is taken, the exact value it gives, and what
// is refused with the value left as it was.
#include "app/cli/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "support/case_name.h"

using namespace lumatide_host;

namespace {
constexpr std::int64_t NOT_SET = 12345;
constexpr float NOT_SET_F = -7.5f;

struct IntegerCase {
  const char* name;
  std::string text;
  std::int64_t min, max;
  bool taken;
  std::int64_t value;
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
  *os << c.name;
}

class Integers : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(Integers, TakeOnlyAWholeDecimalNumberInRange) {
  const IntegerCase& c = GetParam();
  std::int64_t n = NOT_SET;
  EXPECT_EQ(ParseInteger(c.text, c.min, c.max, n), c.taken);
  EXPECT_EQ(n, c.taken ? c.value : NOT_SET);
}

constexpr std::int64_t I64_MIN = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t I64_MAX = std::numeric_limits<std::int64_t>::max();

INSTANTIATE_TEST_SUITE_P(Table, Integers,
                         ::testing::Values(IntegerCase{"zero", "0", -5, 5, true, 0},
                                           IntegerCase{"negative", "-4", -5, 5, true, -4},
                                           IntegerCase{"leading_zeros", "007", 1, 10, true, 7},
                                           IntegerCase{"at_min", "1", 1, 16384, true, 1},
                                           IntegerCase{"at_max", "16384", 1, 16384, true, 16384},
                                           IntegerCase{"widest", "-9223372036854775808", I64_MIN,
                                                       I64_MAX, true, I64_MIN},
                                           IntegerCase{"below_min", "0", 1, 16384, false, 0},
                                           IntegerCase{"above_max", "16385", 1, 16384, false, 0},
                                           IntegerCase{"beyond_64_bits", "9223372036854775808",
                                                       I64_MIN, I64_MAX, false, 0},
                                           IntegerCase{"empty", "", -5, 5, false, 0},
                                           IntegerCase{"plus_sign", "+3", -5, 5, false, 0},
                                           IntegerCase{"leading_space", " 3", -5, 5, false, 0},
                                           IntegerCase{"trailing_space", "3 ", -5, 5, false, 0},
                                           IntegerCase{"unit_after", "12px", 1, 100, false, 0},
                                           IntegerCase{"fraction", "1.5", -5, 5, false, 0},
                                           IntegerCase{"hexadecimal", "0x10", 0, 100, false, 0}),
                         CaseName());

struct FloatCase {
  const char* name;
  std::string text;
  bool taken;
  float value;  // compared bit for bit
};

void PrintTo(const FloatCase& c, std::ostream* os) {
  *os << c.name;
}

class Floats : public ::testing::TestWithParam<FloatCase> {};

TEST_P(Floats, TakeAFiniteNumberRoundedToTheNearestFloat) {
  const FloatCase& c = GetParam();
  float f = NOT_SET_F;
  EXPECT_EQ(ParseFloat(c.text, f), c.taken);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(f),
            std::bit_cast<std::uint32_t>(c.taken ? c.value : NOT_SET_F))
      << f;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Floats,
    ::testing::Values(
        FloatCase{"decimal", "0.3", true, 0.3f}, FloatCase{"negative", "-1.25", true, -1.25f},
        FloatCase{"whole", "2", true, 2.0f}, FloatCase{"no_leading_digit", ".5", true, 0.5f},
        FloatCase{"no_trailing_digit", "5.", true, 5.0f},
        FloatCase{"exponent", "1E3", true, 1000.0f}, FloatCase{"negative_zero", "-0", true, -0.0f},
        // 2^24 + 1 lies halfway between two floats: the even one wins.
        FloatCase{"rounds_to_even", "16777217", true, 16777216.0f},
        FloatCase{"largest", "3.4028234e38", true, std::numeric_limits<float>::max()},
        FloatCase{"smallest_subnormal", "1.4e-45", true, std::numeric_limits<float>::denorm_min()},
        FloatCase{"spaces_around", "  0.5 ", true, 0.5f}, FloatCase{"empty", "", false, 0.0f},
        FloatCase{"only_spaces", "   ", false, 0.0f}, FloatCase{"tab", "\t1", false, 0.0f},
        FloatCase{"unit_after", "1.5x", false, 0.0f},
        FloatCase{"exponent_without_digits", "1e", false, 0.0f},
        FloatCase{"plus_sign", "+1", false, 0.0f}, FloatCase{"beyond_float", "3.5e38", false, 0.0f},
        FloatCase{"underflows_to_zero", "1e-50", false, 0.0f},
        FloatCase{"infinity", "inf", false, 0.0f},
        FloatCase{"negative_infinity", "-inf", false, 0.0f},
        FloatCase{"not_a_number", "nan", false, 0.0f},
        FloatCase{"hexadecimal", "0x1p3", false, 0.0f},
        FloatCase{"comma_decimal", "0,5", false, 0.0f}),
    CaseName());

struct ColorCase {
  const char* name;
  std::string text;
  bool taken;
  Color value;
};

void PrintTo(const ColorCase& c, std::ostream* os) {
  *os << c.name;
}

class Colors : public ::testing::TestWithParam<ColorCase> {};

TEST_P(Colors, TakeExactlyThreeFiniteNumbers) {
  const ColorCase& c = GetParam();
  const Color before(0.25f, -3.0f, 9.0f);
  Color got = before;
  EXPECT_EQ(ParseColor(c.text, got), c.taken);
  const Color want = c.taken ? c.value : before;
  EXPECT_EQ(got.r, want.r);
  EXPECT_EQ(got.g, want.g);
  EXPECT_EQ(got.b, want.b);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Colors,
    ::testing::Values(
        ColorCase{"plain", "0.1,0.5,0.9", true, Color(0.1f, 0.5f, 0.9f)},
        ColorCase{"spaces_after_commas", "0.1, 0.5, 0.9", true, Color(0.1f, 0.5f, 0.9f)},
        ColorCase{"spaces_around_parts", " 1 , 0 , 0 ", true, Color(1.0f, 0.0f, 0.0f)},
        // The texture clamps what it caches; the text may say more.
        ColorCase{"outside_zero_to_one", "1.5,-0.25,0.5", true, Color(1.5f, -0.25f, 0.5f)},
        ColorCase{"two_parts", "1,2", false, {}}, ColorCase{"four_parts", "1,2,3,4", false, {}},
        ColorCase{"one_number", "0.5", false, {}}, ColorCase{"empty", "", false, {}},
        ColorCase{"empty_part", "1,,3", false, {}}, ColorCase{"leading_comma", ",1,2", false, {}},
        ColorCase{"trailing_comma", "1,2,3,", false, {}},
        ColorCase{"part_not_a_number", "1,red,0", false, {}},
        ColorCase{"part_not_finite", "1,inf,0", false, {}},
        ColorCase{"semicolons", "1;2;3", false, {}}),
    CaseName());
}  // namespace
