// The pixels with a sample that is not a number, on every instruction set the count is built
// for: each such pixel once, wherever it lies in a row, whichever channel holds it.
#include "app/output/not_number_pixels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <ostream>
#include <set>
#include <vector>

#include "support/case_name.h"
#include "support/vector_targets.h"

using namespace lumatide_host;

namespace {
struct Spot {
  std::size_t pixel;
  int channel;  // 0 r, 1 g, 2 b, 3 a
  float value;
};

struct NotNumberCountCase {
  const char* name;
  std::size_t pixels;
  std::vector<Spot> spots;
};

constexpr float NAN_ = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
const float NEGATIVE_NAN = -std::numeric_limits<float>::quiet_NaN();
const float SIGNALLING_NAN = std::numeric_limits<float>::signaling_NaN();
// Every bit of the payload set but the quiet one: still not a number.
const float LOW_PAYLOAD_NAN = std::bit_cast<float>(std::uint32_t{0x7F800001});

void PrintTo(const NotNumberCountCase& c, std::ostream* os) { *os << c.name; }

class NotNumberCount : public ::testing::TestWithParam<NotNumberCountCase> {};

TEST_P(NotNumberCount, EachSuchPixelOnce) {
  const NotNumberCountCase& c = GetParam();
  std::vector<ColorA> row(c.pixels, ColorA{0.25f, 0.5f, 0.75f, 1.0f});
  std::set<std::size_t> want;
  for (const Spot& s : c.spots) {
    float* channels[] = {&row[s.pixel].r, &row[s.pixel].g, &row[s.pixel].b, &row[s.pixel].a};
    *channels[s.channel] = s.value;
    if (s.value != s.value) want.insert(s.pixel);
  }
  OnEveryVectorTarget([&] { EXPECT_EQ(NotNumberPixels(row.data(), row.size()), want.size()); });
}

// 64 pixels span every vector width's stretches; 67 leaves pixels past the last stretch.
INSTANTIATE_TEST_SUITE_P(
    Table, NotNumberCount,
    ::testing::Values(
        NotNumberCountCase{"none", 67, {}},
        NotNumberCountCase{"empty", 0, {}},
        NotNumberCountCase{"infinities_are_numbers", 67, {{3, 0, INF}, {40, 3, -INF}}},
        NotNumberCountCase{"first_pixel_red", 64, {{0, 0, NAN_}}},
        NotNumberCountCase{"last_pixel_alpha", 64, {{63, 3, NAN_}}},
        NotNumberCountCase{"each_channel_in_a_stretch_of_its_own",
                       64, {{1, 0, NAN_}, {18, 1, NAN_}, {35, 2, NAN_}, {52, 3, NAN_}}},
        NotNumberCountCase{"every_channel_of_one_pixel_counts_once",
                       64, {{9, 0, NAN_}, {9, 1, NAN_}, {9, 2, NAN_}, {9, 3, NAN_}}},
        NotNumberCountCase{"neighbours_in_one_stretch", 64, {{4, 2, NAN_}, {5, 1, NAN_}, {7, 3, NAN_}}},
        NotNumberCountCase{"past_the_last_stretch", 67, {{64, 1, NAN_}, {66, 3, NAN_}}},
        NotNumberCountCase{"shorter_than_any_stretch", 1, {{0, 2, NAN_}}},
        NotNumberCountCase{"any_sign_and_payload",
                       67, {{2, 0, NEGATIVE_NAN}, {30, 1, SIGNALLING_NAN}, {65, 2, LOW_PAYLOAD_NAN}}}),
    CaseName());
}  // namespace
