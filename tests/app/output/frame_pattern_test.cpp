// Frame file names: the patterns taken and the names they give, and every refusal with its
// message.
#include "app/output/frame_pattern.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "support/case_name.h"

using namespace lumatide_host;

namespace {
// Patterns go through FramePattern in two tables: one lists patterns that must parse, with the
// names they give, the other patterns that must be refused, with the message for each. Both follow
// the same path: a row becomes the test's parameter, a fresh FramePattern parses its pattern, and
// the result and error text are compared with the row. Adding a row is enough to add a case.
struct NamingCase {
  const char* name;
  std::string pattern;
  std::vector<std::pair<int, std::string>> frames;  // frame, its file name
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failure would dump the row's raw bytes.
void PrintTo(const NamingCase& c, std::ostream* os) {
  *os << c.name;
}

class FrameNames : public ::testing::TestWithParam<NamingCase> {};

TEST_P(FrameNames, PutTheFrameNumberWhereThePatternSays) {
  const NamingCase& c = GetParam();
  FramePattern pattern;
  std::string error;
  // Stops here on a refusal, so PathOf is not asked for names from a pattern that did not parse.
  ASSERT_TRUE(pattern.Parse(c.pattern, error)) << error;
  EXPECT_EQ(error, "");
  // One parsed pattern serves all the row's frames, so a name must not depend on the frames asked
  // for before it.
  for (const auto& [frame, path] : c.frames) EXPECT_EQ(pattern.PathOf(frame), path) << frame;
}

// The width is a minimum for the whole number: under %03d, 1234 keeps its four digits. INT_MIN is
// there because its magnitude does not fit an int, so negating it to get the digits would
// overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameNames,
    ::testing::Values(
        NamingCase{"plain",
                   "f_%d.png",
                   {{0, "f_0.png"}, {7, "f_7.png"}, {-3, "f_-3.png"}, {1234, "f_1234.png"}}},
        // The sign takes one of the padded digits, as printf's %0Nd does.
        NamingCase{"padded",
                   "wave_%03d.exr",
                   {{0, "wave_000.exr"},
                    {7, "wave_007.exr"},
                    {-1, "wave_-01.exr"},
                    {-12, "wave_-12.exr"},
                    {1234, "wave_1234.exr"}}},
        NamingCase{
            "widest_padding", "%010d.png", {{42, "0000000042.png"}, {-42, "-000000042.png"}}},
        NamingCase{"extremes", "%04d", {{INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}}},
        NamingCase{"number_first", "%d.png", {{5, "5.png"}}},
        NamingCase{"number_last", "frame%d", {{5, "frame5"}}},
        NamingCase{"percent_signs", "100%%_%d%%.png", {{3, "100%_3%.png"}}},
        NamingCase{"percent_before_the_number", "%%%d", {{3, "%3"}}},
        NamingCase{"folders", "out/run 1/f_%02d.png", {{9, "out/run 1/f_09.png"}}}),
    CaseName());

struct RefusedCase {
  const char* name;
  std::string pattern;
  std::string error;  // the whole message
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class RefusedPatterns : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedPatterns, SayWhatIsWrong) {
  const RefusedCase& c = GetParam();
  FramePattern pattern;
  std::string error;
  EXPECT_FALSE(pattern.Parse(c.pattern, error));
  // Compared whole, so rewording a message means changing its rows too.
  EXPECT_EQ(error, c.error);
}

// Follows the quoted pattern in the message. Rows wrap that pattern in std::string because two
// character pointers cannot be joined with +.
constexpr const char* FIELD = ": a '%' must begin %d, %0Nd (N up to 10) or %%";

// In f_%%d.png the two percent signs pair up, leaving a plain d and no field. %d%n is refused
// although its first field is good, so parsing must go on to the end.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedPatterns,
    ::testing::Values(
        RefusedCase{"no_field", "frame.png", "'frame.png' has no frame number such as %04d"},
        RefusedCase{"empty", "", "'' has no frame number such as %04d"},
        RefusedCase{"only_a_percent_sign", "f_%%d.png",
                    "'f_%%d.png' has no frame number such as %04d"},
        RefusedCase{"two_fields", "%d_%d.png", "'%d_%d.png' has more than one frame number"},
        RefusedCase{"two_padded_fields", "%02d/%04d.png",
                    "'%02d/%04d.png' has more than one frame number"},
        RefusedCase{"other_conversion", "%s_%04d.png", std::string("'%s_%04d.png'") + FIELD},
        RefusedCase{"percent_at_the_end", "f_%d_%", std::string("'f_%d_%'") + FIELD},
        RefusedCase{"width_without_zero", "f_%4d.png", std::string("'f_%4d.png'") + FIELD},
        RefusedCase{"zero_without_width", "f_%0d.png", std::string("'f_%0d.png'") + FIELD},
        RefusedCase{"zero_width", "f_%00d.png", std::string("'f_%00d.png'") + FIELD},
        RefusedCase{"too_wide", "f_%011d.png", std::string("'f_%011d.png'") + FIELD},
        RefusedCase{"width_past_any_integer", "f_%099999999999999999999d.png",
                    std::string("'f_%099999999999999999999d.png'") + FIELD},
        RefusedCase{"flags", "f_%-4d.png", std::string("'f_%-4d.png'") + FIELD},
        RefusedCase{"length_modifier", "f_%ld.png", std::string("'f_%ld.png'") + FIELD},
        RefusedCase{"field_then_bad_percent", "%d%n", std::string("'%d%n'") + FIELD}),
    CaseName());
}  // namespace
