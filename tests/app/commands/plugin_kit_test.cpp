// The kit for plug-in developers: the example plug-in, built in this tree and, against an
// installed prefix, outside it, loads in lumatide-host and passes every check it can take.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/validate_args.h"

namespace fs = std::filesystem;

namespace {
// The last line of a validate run.
std::string Result(const std::string& out) {
  // The search for the line break starts at the last character that is not one, so trailing line
  // breaks do not hide the last line. For "a\nRESULT\n", end is 7 and start is 1, which gives six
  // characters from index 2.
  const std::size_t end = out.find_last_not_of('\n');
  const std::size_t start = out.rfind('\n', end);
  // Without an earlier line break the whole text up to end is the line. For an empty out, end is
  // npos and the length wraps round to 0, so the result is an empty string.
  return out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(PluginKit, TheExampleBuiltHerePassesAtTheStrictestLevel) {
  TempFolder work;
  const ProcessRun run = RunHost(ValidateArgs({"--level", "10", LUMATIDE_EXAMPLE_PLUGIN}), work.Path());
  EXPECT_EQ(run.status, 0) << run.out;
  // rfind from position 0 can match at index 0 alone, which makes this a test of how the line
  // begins. What follows the bracket is left open.
  EXPECT_EQ(Result(run.out).rfind("RESULT: PASS (", 0), 0u) << run.out;
}

TEST(PluginKit, TheExampleBuildsOutsideAgainstAnInstalledPrefix) {
  TempFolder prefix, work;
  const ProcessRun install =
      RunProgram({LUMATIDE_CMAKE, "--install", LUMATIDE_BUILD_DIR, "--prefix", prefix.Path().string()}, work.Path());
  // The steps build on one another: install, configure, build, load. A failed one ends the test
  // here with its output, before the next can fail for want of its files.
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  for (const char* file : {"include/lumatide-host/host/mtlbase.h", "include/lumatide-host/host/class_desc.h",
                           "lib/cmake/LumatideHost/LumatideHostConfig.cmake",
                           "lib/cmake/LumatideHost/LumatideHostConfigVersion.cmake",
                           "share/doc/lumatide/docs/plugin-guide.md"}) {
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  }
  const fs::path build = work / "build";
  // CMAKE_PREFIX_PATH makes find_package search the temporary prefix, and naming the compiler
  // keeps CMake from choosing a default of its own.
  const ProcessRun configure =
      RunProgram({LUMATIDE_CMAKE, "-S", LUMATIDE_EXAMPLE_PLUGIN_SOURCE, "-B", build.string(),
                  "-DCMAKE_PREFIX_PATH=" + prefix.Path().string(), std::string("-DCMAKE_CXX_COMPILER=") + LUMATIDE_CXX},
                 work.Path());
  ASSERT_EQ(configure.status, 0) << configure.out << configure.err;
  const ProcessRun made = RunProgram({LUMATIDE_CMAKE, "--build", build.string()}, work.Path());
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  const std::string plugin = (build / "gradient.DLT").string();
  ASSERT_TRUE(fs::is_regular_file(plugin));

  const std::string host = (fs::canonical(prefix.Path()) / "bin/lumatide-host").string();
  const ProcessRun info = RunProgram({host, "info", "--plugin", plugin}, work.Path());
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("texture:     class 0 \"Gradient\", the first texture-map class, which render and the "
                          "other commands take\n  class \"Gradient\"\n"),
            std::string::npos)
      << info.out;
  std::vector<std::string> validateArgs = ValidateArgs({"--level", "10", plugin});
  // RunProgram takes the program as the first argument, while RunHost above gets the list without
  // it, so the installed host is put in front.
  validateArgs.insert(validateArgs.begin(), host);
  const ProcessRun validate = RunProgram(validateArgs, work.Path());
  EXPECT_EQ(validate.status, 0) << validate.out;
  EXPECT_EQ(Result(validate.out).rfind("RESULT: PASS (", 0), 0u) << validate.out;
  // The installed validator finds its allocation probe, and counts.
  if (ALLOCATIONS_COUNTED) {
    // The line breaks on both sides make this match a whole line.
    EXPECT_NE(validate.out.find("\nPASS  evaluation.no_allocation\n"), std::string::npos) << validate.out;
  }
}
}  // namespace
