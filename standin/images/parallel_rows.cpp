#include "standin/images/parallel_rows.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "standin/files/signal_cleanup.h"

namespace standin {

namespace {
// The next row to hand out, alone on its cache line: the calling thread keeps its own data
// next to it on the stack, touched once per pixel.
struct alignas(64) RowCounter {
  std::atomic<int> next{0};
};

void TakeRows(RowCounter* rows, int end, const std::function<void(int)>* work) {
  for (int y = rows->next.fetch_add(1, std::memory_order_relaxed); y < end;
       y = rows->next.fetch_add(1, std::memory_order_relaxed)) {
    (*work)(y);
  }
}
}  // namespace

void ParallelRows(int threads, int first, int end, const std::function<void(int y)>& work) {
  if (end <= first) return;
  RowCounter rows;
  rows.next.store(first, std::memory_order_relaxed);
  const int helpers = std::min(std::max(threads, 1), end - first) - 1;
  if (helpers == 0) {
    // No thread to start, so no signals to hold off: a call a row costs no system call.
    TakeRows(&rows, end, &work);
    return;
  }
  std::vector<std::thread> workers;
  workers.reserve(static_cast<std::size_t>(helpers));
  {
    const SignalsHeldOff held;
    for (int i = 0; i < helpers; ++i) {
      try {
        workers.emplace_back(TakeRows, &rows, end, &work);
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  TakeRows(&rows, end, &work);
  for (std::thread& w : workers) w.join();
}

}  // namespace standin
