// Whether the system can take an output path as a name, decided before any work: each name up
// to its folder's limit and the whole path up to one byte short of PATH_MAX fit; one byte more
// is refused, saying which limit it broke.
#include "app/output/output_path.h"

#include <gtest/gtest.h>
#include <limits.h>

#include <cstddef>
#include <string>

#include "support/case_name.h"

using namespace lumatide_host;

namespace {
// In folders that do not exist, where every name may be NAME_MAX long: folders of one letter,
// then a file name that makes the path length bytes long.
std::string PathOfLength(std::size_t length) {
  std::string path;
  while (path.size() + 2 + NAME_MAX / 2 < length) path += "d/";
  return path + std::string(length - path.size(), 'f');
}

struct PathCase {
  const char* name;
  std::string path;
  const char* why;  // "" when it fits
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class OutputPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(OutputPath, FitsUpToTheSystemsLimitsAndSaysWhichOneItBreaks) {
  std::string why = "untouched";
  EXPECT_EQ(PathFits(GetParam().path, why), std::string(GetParam().why).empty());
  EXPECT_EQ(why, std::string(GetParam().why).empty() ? "untouched" : GetParam().why);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OutputPath,
    ::testing::Values(
        PathCase{"longest_path", PathOfLength(PATH_MAX - 1), ""},
        PathCase{"path_one_byte_too_long", PathOfLength(PATH_MAX),
                 "the path is 4096 bytes long, and paths stop short of 4096"},
        PathCase{"longest_name", "missing/" + std::string(NAME_MAX, 'n'), ""},
        PathCase{"name_one_byte_too_long", "missing/" + std::string(NAME_MAX + 1, 'n'),
                 "a name in it is 256 bytes long, and the folder allows 255"}),
    CaseName());
}  // namespace
