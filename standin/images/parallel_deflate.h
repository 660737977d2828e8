#pragma once
// One zlib stream compressed in pieces on several threads, as pigz does. Each piece is deflated
// on its own as a raw stream ended by a sync flush, so the next starts on a byte boundary; the
// pieces follow zlib's two-byte header in order, an empty final block ends the data, and the
// pieces' Adler-32 sums, combined, make the trailer. What a reader inflates is the pieces'
// bytes joined; the stream's own bytes depend on the pieces and the level, never on the threads.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/host_api.h"

namespace standin {

class HOST_API ParallelDeflate {
 public:
  using Bytes = std::vector<std::uint8_t>;
  // Takes the stream's next bytes, in order, on the thread that calls Add and Finish; false
  // stops the stream.
  using Sink = std::function<bool(const std::uint8_t* data, std::size_t size)>;
  // Makes the bytes of a piece, on a worker thread. It may throw std::bad_alloc.
  using Piece = std::function<void(Bytes& bytes)>;

  // level 0 to 9 and strategy as zlib's deflateInit2 takes them. threads deflate the pieces
  // (1: the caller's, as it adds them); at most pending pieces are made, deflated or waiting
  // for their turn at once (at least threads + 1), which bounds the memory they take.
  ParallelDeflate(int level, int strategy, int threads, int pending, Sink sink);
  ParallelDeflate(const ParallelDeflate&) = delete;
  ParallelDeflate& operator=(const ParallelDeflate&) = delete;
  // Stops the workers; pieces not yet given to the sink are dropped.
  ~ParallelDeflate();

  // The next piece. Waits while pending pieces are in progress, giving the sink the pieces
  // that are done meanwhile. False once anything has failed.
  bool Add(Piece piece);
  // Gives the sink the rest of the stream and its end; false once anything has failed.
  bool Finish();
  // What failed, when Add or Finish gave false: "" when the sink refused (the sink knows why).
  const std::string& Error() const { return error; }

 private:
  struct Job {
    Piece make;
    Bytes deflated;
    std::uint32_t adler = 1;
    std::uint64_t length = 0;
    std::string error;
    bool done = false;
  };

  // A piece's bytes and its deflated bytes as they are made, kept from piece to piece by the
  // thread that deflates them, so that their pages are faulted in once.
  struct Scratch {
    Bytes input, output;
  };

  void Work();
  void Deflate(Job& job, Scratch& scratch) const;
  // Gives the sink the oldest job's bytes once it is done; false on failure.
  bool EmitOldest(std::unique_lock<std::mutex>& lock);
  bool Emit(const std::uint8_t* data, std::size_t size);
  bool Header();

  const int level, strategy;
  const std::size_t pending;
  Sink sink;
  std::string error;
  bool failed = false, started = false;
  std::uint32_t adler = 1;  // of every piece given to the sink so far

  std::mutex mutex;
  std::condition_variable work, finished;
  std::deque<std::unique_ptr<Job>> jobs;  // in stream order, oldest first
  std::deque<Job*> waiting;               // not yet taken by a worker
  Scratch callerScratch;                  // Deflate's on the caller's thread, with no workers
  bool stopping = false;
  std::vector<std::thread> workers;
};

}  // namespace standin
