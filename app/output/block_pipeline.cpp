/*
 * Hands out block numbers from one counter to worker threads while the calling thread writes the
 * results in order. A worker makes its block outside the lock, then marks the slot with the
 * block's number; the writer waits for that number, writes, clears the slot and raises done, which
 * lets a later block start. A failure on either side sets failed, which ends both loops, and Run
 * joins the threads before it returns.
 */
#include "app/output/block_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "standin/files/signal_cleanup.h"

namespace lumatide_host {

namespace {
// What the threads share, under its one mutex: a block's work outweighs the lock by far.
struct Progress {
  std::mutex mutex;
  std::condition_variable made;     // the writer waits on it
  std::condition_variable written;  // the workers wait on it
  std::vector<int> madeIn;          // by slot: the block made into it, -1 for none
  int next = 0;                     // the next block to start
  int done = 0;                     // blocks written
  bool failed = false;
};

void Work(Progress& p, int worker, int blocks, int slots, const BlockPipeline::Make& make,
          const BlockPipeline::Leave& leave) {
  for (;;) {
    int block;
    {
      std::unique_lock<std::mutex> lock(p.mutex);
      // With 4 slots and nothing written, blocks 0 to 3 may start. Block 4 shares slot 0, so it
      // waits until block 0 is written and done is 1.
      p.written.wait(lock, [&] { return p.failed || p.next >= blocks || p.next < p.done + slots; });
      if (p.failed || p.next >= blocks) break;
      block = p.next++;
    }
    const bool ok = make(worker, block);
    {
      const std::lock_guard<std::mutex> lock(p.mutex);
      if (ok) {
        p.madeIn[static_cast<std::size_t>(block % slots)] = block;
      } else {
        p.failed = true;
      }
    }
    p.made.notify_one();
    // After a failure the writer may stop without another notify, so workers waiting for a slot
    // must be woken here or the join would never end.
    if (!ok) p.written.notify_all();
  }
  if (leave) leave(worker);
}
}  // namespace

BlockPipeline::BlockPipeline(int workers, int slots)
    : workers(std::max(workers, 1)), slots(std::max(slots, 1)) {}

bool BlockPipeline::Run(int blocks, const Make& make, const Write& write,
                        const Leave& leave) const {
  if (workers == 1) {
    bool ok = true;
    for (int block = 0; ok && block < blocks; ++block) ok = make(0, block) && write(block);
    if (leave) leave(0);
    return ok;
  }
  Progress p;
  p.madeIn.assign(static_cast<std::size_t>(slots), -1);
  std::vector<std::thread> threads;
  // Reserved before any thread starts, so emplace_back never has to reallocate while threads run.
  threads.reserve(static_cast<std::size_t>(workers));
  {
    const standin::SignalsHeldOff held;  // signals end the run on the writer's thread
    for (int w = 0; w < workers; ++w) {
      try {
        threads.emplace_back(Work, std::ref(p), w, blocks, slots, std::cref(make),
                             std::cref(leave));
      } catch (const std::system_error&) {
        // Fewer threads still finish the picture, since no block is tied to a worker in advance.
        break;
      }
    }
  }
  if (threads.empty()) return BlockPipeline(1, slots).Run(blocks, make, write, leave);
  bool ok = true;
  for (int block = 0; ok && block < blocks; ++block) {
    const std::size_t slot = static_cast<std::size_t>(block % slots);
    {
      std::unique_lock<std::mutex> lock(p.mutex);
      p.made.wait(lock, [&] { return p.failed || p.madeIn[slot] == block; });
      if (p.failed) break;
    }
    ok = write(block);
    {
      const std::lock_guard<std::mutex> lock(p.mutex);
      p.madeIn[slot] = -1;
      p.done = block + 1;
      if (!ok) p.failed = true;
    }
    p.written.notify_all();
  }
  for (std::thread& t : threads) t.join();
  return ok && !p.failed;
}

}  // namespace lumatide_host
