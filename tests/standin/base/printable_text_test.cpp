// Names from outside shown on a terminal: nothing in them may move the cursor or change colors.
#include "standin/base/printable_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

using namespace standin;

namespace {
// Both strings are std::string because one row holds a zero byte in the middle, where a C string
// would end.
struct Shown {
  const char* name;
  std::string text, printable;
};

void PrintTo(const Shown& c, std::ostream* os) {
  *os << c.name;
}

class PrintableTest : public ::testing::TestWithParam<Shown> {};

TEST_P(PrintableTest, EscapesWhatATerminalWouldObey) {
  EXPECT_EQ(Printable(GetParam().text), GetParam().printable);
}

// Some literals are split because a hex escape swallows every hex digit after it: "\x9b" "31m"
// would otherwise read on into the 3. The bytes e2 80 a9 and e2 81 aa are U+2029 and U+206A, one
// step outside the bidirectional control ranges U+202A to U+202E and U+2066 to U+2069, so they pin
// the edges. Malformed UTF-8 is escaped byte by byte.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintableTest,
    ::testing::Values(Shown{"plain", "sea map 2.png", "sea map 2.png"},
                      Shown{"escape_sequence", "\x1b[2Jred", "\\x1b[2Jred"},
                      Shown{"newline_and_tab", "a\nb\tc", "a\\x0ab\\x09c"},
                      Shown{"nul", std::string("a\0b", 3), "a\\x00b"},
                      Shown{"delete", "a\x7f", "a\\x7f"},
                      Shown{"utf8_kept", "m\xc3\xa9r \xe6\xb5\xb7 \xf0\x9f\x8c\x8a",
                            "m\xc3\xa9r \xe6\xb5\xb7 \xf0\x9f\x8c\x8a"},
                      Shown{"c1_control", "a\xc2\x9b" "31m", "a\\xc2\\x9b31m"},
                      Shown{"bidi_override", "a\xe2\x80\xaegnp.exe", "a\\xe2\\x80\\xaegnp.exe"},
                      Shown{"bidi_isolate", "a\xe2\x81\xa9" "b", "a\\xe2\\x81\\xa9b"},
                      Shown{"next_to_bidi_kept", "\xe2\x80\xa9\xe2\x81\xaa", "\xe2\x80\xa9\xe2\x81\xaa"},
                      Shown{"stray_bytes", "\xff\x80", "\\xff\\x80"},
                      Shown{"cut_sequence", "a\xe6\xb5", "a\\xe6\\xb5"},
                      Shown{"overlong", "\xc0\xaf", "\\xc0\\xaf"},
                      Shown{"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"}),
    CaseName());

// The quotes are added around the escaped text, and the slash of a path stays as it is.
TEST(QuotedNameTest, QuotesThePrintableForm) {
  EXPECT_EQ(QuotedName("frames/a\x1b.png"), "'frames/a\\x1b.png'");
}
}  // namespace
