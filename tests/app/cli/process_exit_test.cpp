// How a run of lumatide-host ends: whatever a command throws becomes one line and exit 1, and
// output that could not be written turns success into failure.
#include "app/cli/process_exit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "support/case_name.h"
#include "support/temp_folder.h"

using namespace lumatide_host;

namespace {
struct Ending {
  const char* name;
  std::function<int(std::FILE* out)> command;
  const char* out;  // where standard output goes: a file of the test's folder, or a device
  int status;
  std::string err;
};

void PrintTo(const Ending& c, std::ostream* os) {
  *os << c.name;
}

class ProcessExitTest : public ::testing::TestWithParam<Ending> {
 protected:
  TempFolder folder;
};

TEST_P(ProcessExitTest, EndsWithOneLineAndTheRightStatus) {
  const Ending& c = GetParam();
  const std::string outPath = c.out[0] == '/' ? c.out : (folder / c.out).string();
  std::FILE* out = std::fopen(outPath.c_str(), "w");
  std::FILE* err = std::fopen((folder / "err").c_str(), "w+");
  ASSERT_TRUE(out && err);
  const int status = RunToExit([&] { return c.command(out); }, out, err);
  std::rewind(err);
  char text[512] = {};
  const std::size_t n = std::fread(text, 1, sizeof text - 1, err);
  std::fclose(err);
  EXPECT_EQ(status, c.status);
  EXPECT_EQ(std::string(text, n), c.err);
}

int Prints(std::FILE* out, int status) {
  std::fputs("a line of output\n", out);
  return status;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProcessExitTest,
    ::testing::Values(
        Ending{"done", [](std::FILE* out) { return Prints(out, 0); }, "out", 0, ""},
        Ending{"own_failure_kept", [](std::FILE*) { return 2; }, "out", 2, ""},
        Ending{"exception",
               [](std::FILE*) -> int { throw std::runtime_error("the map \x1b[31mred broke"); },
               "out", 1, "lumatide-host: the map \\x1b[31mred broke\n"},
        Ending{"out_of_memory", [](std::FILE*) -> int { throw std::bad_alloc(); }, "out", 1,
               "lumatide-host: out of memory\n"},
        Ending{"anything_else", [](std::FILE*) -> int { throw 7; }, "out", 1,
               "lumatide-host: an unexpected failure\n"},
        Ending{"output_lost", [](std::FILE* out) { return Prints(out, 0); }, "/dev/full", 1,
               "lumatide-host: standard output: No space left on device\n"},
        Ending{"nothing_to_lose", [](std::FILE*) { return 0; }, "/dev/full", 0, ""},
        Ending{"output_lost_after_a_failure", [](std::FILE* out) { return Prints(out, 2); },
               "/dev/full", 2, "lumatide-host: standard output: No space left on device\n"}),
    CaseName());
}  // namespace
