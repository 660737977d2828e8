// Blocks made on many threads and written in order by the caller's: whatever order they are
// made in, each is written once, in order, never more blocks held than the slots, and a
// failure stops the run with nothing written past it.
#include "app/output/block_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

#include "support/case_name.h"

using namespace lumatide_host;

namespace {
// What the blocks went through, recorded under one lock.
struct Log {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> made, written;
  int held = 0, mostHeld = 0;  // made and not yet written
  std::vector<std::thread::id> writers;  // the thread of each write

  // False when block would take the slot of one made and not yet written: the pipeline is
  // then told the make failed, so that it stops rather than wait for the lost block.
  bool Made(int block, int slots) {
    const std::lock_guard<std::mutex> lock(mutex);
    made.push_back(block);
    mostHeld = std::max(mostHeld, ++held);
    changed.notify_all();
    for (int b : made) {
      if (b != block && b % slots == block % slots &&
          std::find(written.begin(), written.end(), b) == written.end()) {
        ADD_FAILURE() << "block " << block << " took the slot of block " << b;
        return false;
      }
    }
    return true;
  }
  void Written(int block) {
    const std::lock_guard<std::mutex> lock(mutex);
    written.push_back(block);
    --held;
    writers.push_back(std::this_thread::get_id());
  }
  // Blocks until every block from first to last is made.
  void AwaitMade(int first, int last) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] {
      for (int b = first; b <= last; ++b) {
        if (std::find(made.begin(), made.end(), b) == made.end()) return false;
      }
      return true;
    });
  }
};

std::vector<int> Count(int n) {
  std::vector<int> blocks(static_cast<std::size_t>(n));
  for (int b = 0; b < n; ++b) blocks[static_cast<std::size_t>(b)] = b;
  return blocks;
}

struct Blocks {
  const char* name;
  int workers, slots, blocks;
};

void PrintTo(const Blocks& b, std::ostream* os) { *os << b.name; }

class Pipeline : public ::testing::TestWithParam<Blocks> {};

// The first block of each round of slots is made last of its round: it waits for the others,
// so the writer finds later blocks made before the one it needs.
TEST_P(Pipeline, WritesEveryBlockOnceInOrderOnTheCallersThreadWithinItsSlots) {
  const Blocks& r = GetParam();
  Log log;
  const auto make = [&](int, int block) {
    const int round = block / r.slots * r.slots;
    if (r.workers >= r.slots && block == round) {
      log.AwaitMade(round + 1, std::min(round + r.slots, r.blocks) - 1);
    }
    return log.Made(block, r.slots);
  };
  const auto write = [&](int block) {
    log.Written(block);
    return true;
  };
  EXPECT_TRUE(BlockPipeline(r.workers, r.slots).Run(r.blocks, make, write));
  EXPECT_EQ(log.written, Count(r.blocks));
  std::sort(log.made.begin(), log.made.end());
  EXPECT_EQ(log.made, Count(r.blocks));
  EXPECT_LE(log.mostHeld, r.slots);
  for (std::thread::id id : log.writers) EXPECT_EQ(id, std::this_thread::get_id());
}

// What each worker holds for making goes on its own thread, once, when it has made its last
// block: never while it may still make one, never twice.
TEST_P(Pipeline, EachWorkerLeavesOnceOnItsThreadAfterItsLastBlock) {
  const Blocks& r = GetParam();
  std::mutex mutex;
  std::vector<std::pair<int, std::thread::id>> makes, leaves;  // by worker, in order
  std::vector<std::size_t> lastMake(static_cast<std::size_t>(r.workers), 0), leftAt;
  std::size_t events = 0;
  const auto make = [&](int worker, int) {
    const std::lock_guard<std::mutex> lock(mutex);
    makes.emplace_back(worker, std::this_thread::get_id());
    lastMake[static_cast<std::size_t>(worker)] = ++events;
    return true;
  };
  const auto write = [](int) { return true; };
  const auto leave = [&](int worker) {
    const std::lock_guard<std::mutex> lock(mutex);
    leaves.emplace_back(worker, std::this_thread::get_id());
    leftAt.push_back(++events);
  };
  EXPECT_TRUE(BlockPipeline(r.workers, r.slots).Run(r.blocks, make, write, leave));
  for (const auto& [worker, thread] : makes) {
    const auto left = std::find_if(leaves.begin(), leaves.end(),
                                   [&](const auto& l) { return l.first == worker; });
    ASSERT_NE(left, leaves.end()) << "worker " << worker << " never left";
    EXPECT_EQ(left->second, thread) << "worker " << worker << " left on another thread";
    EXPECT_GT(leftAt[static_cast<std::size_t>(left - leaves.begin())],
              lastMake[static_cast<std::size_t>(worker)])
        << "worker " << worker << " left before its last block";
  }
  for (const auto& [worker, thread] : leaves) {
    EXPECT_EQ(std::count_if(leaves.begin(), leaves.end(),
                            [&](const auto& l) { return l.first == worker; }),
              1)
        << "worker " << worker;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, Pipeline,
                         ::testing::Values(Blocks{"one_thread", 1, 1, 5},
                                           Blocks{"made_out_of_order", 4, 4, 23},
                                           Blocks{"more_workers_than_blocks", 8, 16, 3},
                                           Blocks{"one_slot", 3, 1, 9},
                                           Blocks{"no_block", 4, 8, 0}),
                         CaseName());

struct Failure {
  const char* name;
  int workers;
  bool inMake;  // else in write
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class PipelineFailure : public ::testing::TestWithParam<Failure> {};

// Block 6 fails: what was written is blocks in order, none past it, all of those before it on
// one thread; and no block starts further ahead of the writer than the slots allow.
TEST_P(PipelineFailure, StopsWithNothingWrittenPastTheFailedBlock) {
  const Failure& f = GetParam();
  constexpr int BLOCKS = 40, SLOTS = 4, FAILING = 6;
  Log log;
  const auto make = [&](int, int block) {
    return log.Made(block, SLOTS) && !(f.inMake && block == FAILING);
  };
  const auto write = [&](int block) {
    log.Written(block);
    return !(!f.inMake && block == FAILING);
  };
  EXPECT_FALSE(BlockPipeline(f.workers, SLOTS).Run(BLOCKS, make, write));
  const int last = f.inMake ? FAILING - 1 : FAILING;  // the last block that may be written
  EXPECT_EQ(log.written, Count(static_cast<int>(log.written.size())));
  EXPECT_LE(static_cast<int>(log.written.size()), last + 1);
  if (f.workers == 1) {
    EXPECT_EQ(log.written, Count(last + 1));
  }
  for (int block : log.made) EXPECT_LT(block, FAILING + SLOTS);
}

INSTANTIATE_TEST_SUITE_P(Failures, PipelineFailure,
                         ::testing::Values(Failure{"make_on_one_thread", 1, true},
                                           Failure{"make_on_four", 4, true},
                                           Failure{"write_on_one_thread", 1, false},
                                           Failure{"write_on_four", 4, false}),
                         CaseName());
}  // namespace
