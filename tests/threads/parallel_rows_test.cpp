// Rows shared among threads: every row once, on no more threads than asked or than there are
// rows, the threads beside the caller's with every signal held off.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "standin/images/parallel_rows.h"

using namespace standin;

namespace {
struct Share {
  int threads, first, end;
};

void PrintTo(const Share& s, std::ostream* os) {
  *os << "rows " << s.first << " to " << s.end << " on " << s.threads;
}

class ParallelRowsShare : public ::testing::TestWithParam<Share> {};

TEST_P(ParallelRowsShare, CallsEveryRowOnceAndHoldsSignalsOffBesideTheCaller) {
  const Share s = GetParam();
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::atomic<int>> calls(static_cast<std::size_t>(std::max(s.end, 0) + 1));
  std::mutex mutex;
  std::set<std::thread::id> threads;
  std::atomic<int> unheld{0};
  ParallelRows(s.threads, s.first, s.end, [&](int y) {
    ++calls[static_cast<std::size_t>(y)];
    // A row that takes a while, so the other threads get rows too.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    if (std::this_thread::get_id() != caller && !sigismember(&mask, SIGTERM)) ++unheld;
    const std::lock_guard<std::mutex> lock(mutex);
    threads.insert(std::this_thread::get_id());
  });
  for (int y = 0; y < static_cast<int>(calls.size()); ++y) {
    EXPECT_EQ(calls[static_cast<std::size_t>(y)].load(), y >= s.first && y < s.end ? 1 : 0)
        << "row " << y;
  }
  EXPECT_LE(threads.size(), static_cast<std::size_t>(std::max(1, std::min(s.threads, s.end - s.first))));
  EXPECT_EQ(unheld.load(), 0) << "rows done on threads that take signals";
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  EXPECT_FALSE(sigismember(&mask, SIGTERM)) << "the caller's mask is its own again";
}

INSTANTIATE_TEST_SUITE_P(Shares, ParallelRowsShare,
                         ::testing::Values(Share{1, 0, 5}, Share{4, 3, 40}, Share{16, 0, 3},
                                           Share{3, 7, 7}, Share{0, 2, 9}, Share{8, 0, 1}));
}  // namespace
