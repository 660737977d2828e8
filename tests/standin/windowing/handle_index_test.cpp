#include "standin/windowing/handle_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

using namespace standin;

namespace {
// Each key's entry, as the index and a plain map both see it after every step.
void ExpectSame(const HandleIndex<int>& index, const std::map<std::uintptr_t, int*>& expected,
                const std::vector<std::uintptr_t>& keys) {
  ASSERT_EQ(index.Size(), expected.size());
  for (std::uintptr_t key : keys) {
    const auto it = expected.find(key);
    ASSERT_EQ(index.Find(key), it == expected.end() ? nullptr : it->second) << "key " << key;
  }
}
}  // namespace

// Handles as the window system hands them out (in rising order, from 0x10000), windows
// destroyed in any order, and the index growing past several sizes: removals in the middle
// of a run of taken slots must leave every later entry of it found.
TEST(HandleIndexTest, FindsWhatItHoldsThroughAddsRemovesAndGrowth) {
  HandleIndex<int> index;
  std::map<std::uintptr_t, int*> expected;
  std::vector<int> values(600);
  std::vector<std::uintptr_t> keys{0};  // 0: never a handle
  std::mt19937 random(7);
  std::uintptr_t next = 0x10000;
  for (int step = 0; step < 2000; ++step) {
    const bool add = expected.size() < 8 || random() % 3 != 0;
    if (add && next < 0x10000 + values.size()) {
      int* value = &values[next - 0x10000];
      index.Add(next, value);
      expected[next] = value;
      keys.push_back(next++);
    } else if (!expected.empty()) {
      auto it = expected.begin();
      std::advance(it, random() % expected.size());
      index.Remove(it->first);
      expected.erase(it);
    }
    ExpectSame(index, expected, keys);
  }
  for (std::uintptr_t key : keys) index.Remove(key);  // also keys no longer held
  expected.clear();
  ExpectSame(index, expected, keys);
}

TEST(HandleIndexTest, AnEmptyIndexFindsNothing) {
  HandleIndex<int> index;
  EXPECT_EQ(index.Find(0x10000), nullptr);
  index.Remove(0x10000);
  EXPECT_EQ(index.Size(), 0u);
}
