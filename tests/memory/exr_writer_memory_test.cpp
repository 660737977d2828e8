// Running out of memory while OpenEXR writes a picture: every allocation of a write fails in
// turn, and each time the write fails with one line that blames what ran out (the half floats'
// buffer only where it was that buffer) and leaves the target as it was. Uncompressed files,
// whose every allocation the write needs (PIZ, for one, stores a block raw when it cannot
// compress it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/output/exr_writer.h"
#include "standin/base/printable_text.h"
#include "support/case_name.h"
#include "support/counting_allocator.h"
#include "support/temp_folder.h"

using namespace lumatide_host;

namespace {
struct ExrWrite {
  const char* name;
  bool half;
  ExrCompression compression;
};
void PrintTo(const ExrWrite& w, std::ostream* out) {
  *out << w.name;
}

class ExrOutOfMemory : public ::testing::TestWithParam<ExrWrite> {};

TEST_P(ExrOutOfMemory, SaysWhatRanOutAndLeavesTheTarget) {
  if (!WritesExr()) GTEST_SKIP() << "this build writes no OpenEXR";
  const ExrWrite& w = GetParam();
  PictureOptions options;
  options.half = w.half;
  options.compression = w.compression;
  constexpr int SIDE = 4;
  const std::vector<ColorA> pixels(SIDE * SIDE, ColorA{0.25f, 0.5f, 0.75f, 1.0f});
  const PixelBands bands{SIDE, [&](int) { return pixels.data(); }};
  TempFolder folder;
  const std::string path = (folder / "out.exr").string();
  // Writes once with the fail-th allocation of WriteExr failing (0: none); counts them.
  bool failed = false;
  const auto write = [&](long fail, long& allocations, std::string& error) {
    standin::ReplacingFile file(path);
    EXPECT_TRUE(file.Open(error)) << error;
    const long before = CountingAllocator::Allocations();
    CountingAllocator::FailAllocation(fail);
    const bool wrote = WriteExr(file, path, options, SIDE, SIDE, bands, error);
    failed = CountingAllocator::FailureHappened();
    CountingAllocator::FailAllocation(0);
    allocations = CountingAllocator::Allocations() - before;
    return wrote && file.Commit(error);
  };
  long allocations = 0;
  std::string error;
  for (int warm = 0; warm < 2; ++warm) ASSERT_TRUE(write(0, allocations, error)) << error;
  ASSERT_GT(allocations, 0);
  const std::string written = folder.Read("out.exr");

  bool halvesBlamed = false, memoryBlamed = false;
  for (long n = 1; n <= allocations; ++n) {
    long made = 0;
    error.clear();
    ASSERT_FALSE(write(n, made, error)) << "allocation " << n << " failed unseen";
    ASSERT_TRUE(failed) << "allocation " << n << " never came";
    EXPECT_EQ(error.rfind("cannot write " + standin::QuotedName(path) + ": ", 0), 0u)
        << "allocation " << n << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    const bool halves = error.find("half floats") != std::string::npos;
    EXPECT_TRUE(w.half || !halves) << "allocation " << n << ": " << error;
    halvesBlamed = halvesBlamed || halves;
    memoryBlamed = memoryBlamed || error.find(": not enough memory") != std::string::npos;
    EXPECT_EQ(folder.Read("out.exr"), written) << "allocation " << n;
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"out.exr"}) << "allocation " << n;
  }
  EXPECT_EQ(halvesBlamed, w.half) << "the half floats' own buffer is blamed where it runs out";
  EXPECT_TRUE(memoryBlamed);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, ExrOutOfMemory,
    ::testing::Values(ExrWrite{"float_channels", false, ExrCompression::NONE},
                      ExrWrite{"half_channels", true, ExrCompression::NONE}),
    CaseName());

}  // namespace
