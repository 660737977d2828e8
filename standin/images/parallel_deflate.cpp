/*
 * Deflates pieces on worker threads and hands the results to the sink in the order they were
 * added. The jobs queue owns each piece and keeps that order, while waiting points at the ones no
 * worker has taken; the mutex guards both and the stopping flag. The calling thread alone runs the
 * sink and touches failed, error and adler, so these need no lock. With no workers, Add deflates
 * the piece itself and the rest of the path stays the same.
 */
#include "standin/images/parallel_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <system_error>

#include "standin/files/signal_cleanup.h"

namespace standin {

namespace {
constexpr int WINDOW_BITS = 15, MEMORY_LEVEL = 8;  // zlib's defaults, as deflateInit uses them
constexpr std::size_t SLICE = 1 << 30;             // zlib counts in 32 bits: inputs go in slices

// The empty last block (final, fixed codes, just the end code) that ends a joined stream.
constexpr std::uint8_t LAST_BLOCK[] = {0x03, 0x00};

void BigEndian32(std::uint32_t v, std::uint8_t* out) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}
}  // namespace

ParallelDeflate::ParallelDeflate(int level, int strategy, int threads, int pending, Sink sink)
    : level(level),
      strategy(strategy),
      pending(static_cast<std::size_t>(std::max({pending, threads + 1, 2}))),
      sink(std::move(sink)) {
  const SignalsHeldOff held;
  for (int i = 0; i < threads && threads > 1; ++i) {
    try {
      workers.emplace_back(&ParallelDeflate::Work, this);
    } catch (const std::system_error&) {
      // The workers that did start carry on; if none did, Add deflates on the calling thread.
      break;
    }
  }
}

ParallelDeflate::~ParallelDeflate() {
  {
    const std::lock_guard<std::mutex> lock(mutex);
    // Set under the lock, so a worker that has just checked the condition and is about to sleep
    // cannot miss the wake-up.
    stopping = true;
  }
  work.notify_all();
  for (std::thread& w : workers) w.join();
}

void ParallelDeflate::Work() {
  Scratch scratch;
  std::unique_lock<std::mutex> lock(mutex);
  while (true) {
    work.wait(lock, [this] { return stopping || !waiting.empty(); });
    if (stopping) return;
    Job* job = waiting.front();
    waiting.pop_front();
    // The job is worked on unlocked; the pointer stays valid because EmitOldest removes a job only
    // once done is set.
    lock.unlock();
    Deflate(*job, scratch);
    lock.lock();
    job->done = true;
    finished.notify_all();
  }
}

void ParallelDeflate::Deflate(Job& job, Scratch& scratch) const {
  Bytes &input = scratch.input, &output = scratch.output;
  input.clear();
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -WINDOW_BITS, MEMORY_LEVEL, strategy) != Z_OK) {
    job.error = "out of memory for compression";
    return;
  }
  try {
    job.make(input);
    job.make = nullptr;  // what it holds goes as soon as it is spent
    job.length = input.size();
    job.adler = static_cast<std::uint32_t>(adler32_z(1, input.data(), input.size()));
    // Room for a slice stored and the flush's empty block; a longer piece grows it.
    output.resize(std::max<std::size_t>(
        output.size(), deflateBound(&z, static_cast<uLong>(std::min(input.size(), SLICE))) + 16));
    std::size_t in = 0, out = 0;
    while (true) {
      const std::size_t slice = std::min(input.size() - in, SLICE);
      const bool lastSlice = in + slice == input.size();
      z.next_in = input.data() + in;
      z.avail_in = static_cast<uInt>(slice);
      do {
        if (out == output.size()) output.resize(output.size() * 2);
        const std::size_t room = std::min(output.size() - out, SLICE);
        z.next_out = output.data() + out;
        z.avail_out = static_cast<uInt>(room);
        // Output space left over means the slice is used up and any flush complete, so the loop
        // ends; a full buffer is grown and deflate called again. Z_BUF_ERROR only reports that no
        // progress was possible, which zlib does not treat as fatal.
        const int result = deflate(&z, lastSlice ? Z_SYNC_FLUSH : Z_NO_FLUSH);
        out += room - z.avail_out;
        if (result != Z_OK && result != Z_BUF_ERROR) {
          job.error = z.msg ? z.msg : "compression failed";
          break;
        }
      } while (z.avail_out == 0);
      in += slice;
      if (lastSlice || !job.error.empty()) break;
    }
    // Copied at its exact size, so the scratch buffer keeps its capacity for the next piece.
    job.deflated.assign(output.data(), output.data() + out);
  } catch (const std::bad_alloc&) {
    job.error = "out of memory for compression";
  }
  deflateEnd(&z);
}

bool ParallelDeflate::Emit(const std::uint8_t* data, std::size_t size) {
  if (!failed && !sink(data, size)) failed = true;
  return !failed;
}

bool ParallelDeflate::Header() {
  if (started) return !failed;
  started = true;
  // As zlib's deflate writes it: 32K window, and the level's class in the top two bits.
  const unsigned levelClass = strategy >= Z_HUFFMAN_ONLY || level < 2 ? 0
                              : level < 6                             ? 1
                              : level == 6                            ? 2
                                                                      : 3;
  // The low five bits make the 16-bit value a multiple of 31: level 6 with the default strategy
  // gives 0x7880, remainder 3, so 28 is added for 0x789C.
  unsigned header = (Z_DEFLATED + ((WINDOW_BITS - 8) << 4)) << 8 | levelClass << 6;
  header += 31 - header % 31;
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(header >> 8),
                                 static_cast<std::uint8_t>(header & 0xFF)};
  return Emit(bytes, sizeof bytes);
}

// Entered and left with the lock held, but the sink runs without it, so workers can take and
// finish jobs meanwhile.
bool ParallelDeflate::EmitOldest(std::unique_lock<std::mutex>& lock) {
  finished.wait(lock, [this] { return jobs.front()->done; });
  std::unique_ptr<Job> job = std::move(jobs.front());
  jobs.pop_front();
  lock.unlock();
  if (!job->error.empty()) {
    if (!failed) error = job->error;
    failed = true;
  } else if (Emit(job->deflated.data(), job->deflated.size())) {
    adler = static_cast<std::uint32_t>(
        adler32_combine(adler, job->adler, static_cast<z_off_t>(job->length)));
  }
  lock.lock();
  return !failed;
}

bool ParallelDeflate::Add(Piece piece) {
  if (!Header()) return false;
  auto job = std::make_unique<Job>();
  job->make = std::move(piece);
  if (workers.empty()) {
    Deflate(*job, callerScratch);
    job->done = true;
  }
  std::unique_lock<std::mutex> lock(mutex);
  Job* added = job.get();
  jobs.push_back(std::move(job));
  if (!added->done) {
    waiting.push_back(added);
    work.notify_one();
  }
  // Leaves fewer than pending jobs behind: with pending at 5, adding a fifth waits for the oldest.
  // A finished job behind an unfinished one stays queued.
  while (!jobs.empty() && (jobs.size() >= pending || jobs.front()->done)) {
    if (!EmitOldest(lock)) return false;
  }
  return true;
}

bool ParallelDeflate::Finish() {
  if (!Header()) return false;
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (!jobs.empty()) {
      if (!EmitOldest(lock)) return false;
    }
  }
  // With no pieces added, adler is still 1 and the trailer is 00 00 00 01.
  std::uint8_t trailer[4];
  BigEndian32(adler, trailer);
  return Emit(LAST_BLOCK, sizeof LAST_BLOCK) && Emit(trailer, sizeof trailer);
}

}  // namespace standin
