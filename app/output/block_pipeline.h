#pragma once
// A picture's blocks made on many threads at once and handed, in order, to one writer: the
// calling thread, which writes each block as soon as it and those before it are made. A thread
// that finishes a block takes the next one at once, so none waits for a slower one at the end
// of a batch; and none runs more than a fixed number of blocks ahead of the writer, so the
// blocks held at once, and their memory, stay bounded.
#include <functional>

namespace lumatide_host {

class BlockPipeline {
 public:
  // make(worker, block): makes block (0 to blocks - 1) on worker's thread (0 to workers - 1),
  // into whatever the caller keeps for slot block % slots; false if it could not.
  // write(block): writes block, made, on the calling thread; false if it could not.
  // leave(worker): worker makes no more blocks; on its thread, so that what it kept for making
  // them goes while the others still work rather than after them all on one thread.
  // None may throw.
  using Make = std::function<bool(int worker, int block)>;
  using Write = std::function<bool(int block)>;
  using Leave = std::function<void(int worker)>;

  // workers: threads that make blocks, beside the writer's; 1 makes and writes each block on
  // the calling thread in turn. slots: blocks made and not yet written, at most (at least 1).
  BlockPipeline(int workers, int slots);

  // Makes and writes blocks blocks; false once a make or a write has failed, after which no
  // block is started and none written. leave, if given, is called once by each worker that
  // started. Returns when every thread has finished.
  bool Run(int blocks, const Make& make, const Write& write, const Leave& leave = {}) const;

 private:
  int workers, slots;
};

}  // namespace lumatide_host
