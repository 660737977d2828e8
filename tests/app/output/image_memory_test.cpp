// A picture larger than the machine's memory is refused before any work, saying what it needs.
#include "app/output/image_memory.h"

#include <gtest/gtest.h>

#include <string>

using namespace lumatide_host;

namespace {
constexpr std::uint64_t GIB = 1ull << 30;

TEST(ImageMemoryTest, RefusesOnlyWhatExceedsPhysicalMemory) {
  std::string error;
  EXPECT_TRUE(FitsInMemory("a picture", 8 * GIB, 8 * GIB, error));
  EXPECT_TRUE(FitsInMemory("a picture", 64 * GIB, 0, error)) << "memory unknown: no refusal";
  EXPECT_EQ(error, "");
  EXPECT_FALSE(FitsInMemory("a 4 x 4 preview", 8 * GIB + 1, 8 * GIB, error));
  EXPECT_EQ(error.rfind("a 4 x 4 preview needs ", 0), 0u) << error;
  EXPECT_FALSE(FitsInMemory("a picture", 64 * GIB, 23 * GIB + GIB / 2, error));
  EXPECT_EQ(error, "a picture needs 64.0 GiB of memory, more than this machine's 23.5 GiB");
}

TEST(ImageMemoryTest, KnowsThisMachinesMemory) {
  EXPECT_GT(PhysicalMemory(), 64ull << 20);
}
}  // namespace
