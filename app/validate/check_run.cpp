/*
 * Runs the chosen checks and hands each result to the caller in registry order. RunChecks filters
 * the registry into a list, then workers draw indexes from a shared counter and fill the line of
 * the same index. Meanwhile the calling thread walks the lines from the first and waits for each
 * to be done. One mutex guards both the lines and the done flags.
 */
#include "app/validate/check_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/validate/check_child.h"
#include "app/validate/check_registry.h"

namespace lumatide_host {

int CheckRunResult::Count(Outcome outcome) const {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [outcome](const CheckLine& l) { return l.result.outcome == outcome; }));
}

bool CheckRunResult::Passed(bool werror) const {
  return Count(Outcome::FAIL) + Count(Outcome::CRASH) + Count(Outcome::TIMEOUT) + (werror ? Count(Outcome::WARN) : 0) == 0;
}

namespace {
CheckLine RunOne(const Check& c, const CheckInput& input, const CheckSelection& selection) {
  CheckLine line;
  line.check = &c;
  // A skipped check returns before the clock starts, so its line keeps 0 seconds and its detail is
  // the user's reason.
  if (const auto skip = selection.skipped.find(c.id); skip != selection.skipped.end()) {
    line.result = {Outcome::SKIP, skip->second};
    return line;
  }
  const auto start = std::chrono::steady_clock::now();
  line.result = selection.inProcess ? c.run(input) : RunInChild(ThisProgram(), c, input);
  line.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  line.result = Timed(c, input, line.result, line.seconds);
  return line;
}
}  // namespace

CheckRunResult RunChecks(const CheckInput& input, const CheckSelection& selection,
                         const std::function<void(const CheckLine&)>& onLine) {
  CheckRunResult run;
  run.input = input;
  run.level = selection.level;
  std::vector<const Check*> taken;
  for (const Check& c : CheckRegistry::All()) {
    const std::vector<std::string>& only = selection.only;
    if (!only.empty() && std::find(only.begin(), only.end(), c.id) == only.end()) continue;
    if (c.level > selection.level) {
      ++run.aboveLevel;
      continue;
    }
    taken.push_back(&c);
  }
  // Sized before any worker starts, so a line never moves while another thread writes its
  // neighbour.
  run.lines.resize(taken.size());
  std::vector<bool> done(taken.size(), false);
  std::mutex mutex;
  std::condition_variable finished;
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    // Each index is given out once, and each worker draws one past the end before it stops: 3
    // checks and 2 workers leave next at 5.
    for (std::size_t i; (i = next++) < taken.size();) {
      CheckLine line = RunOne(*taken[i], input, selection);
      const std::lock_guard<std::mutex> lock(mutex);
      run.lines[i] = std::move(line);
      done[i] = true;
      finished.notify_all();
    }
  };
  // Checks in this process share its globals (the host's bitmap manager among them): one at a time.
  const int jobs = selection.inProcess ? 1 : std::max(1, selection.jobs);
  std::vector<std::thread> workers;
  if (jobs == 1) {
    work();
  } else {
    for (int j = 0; j < jobs; ++j) workers.emplace_back(work);
  }
  for (std::size_t i = 0; i < taken.size(); ++i) {
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [&] { return done[i]; });
    // onLine runs unlocked so that slow output does not hold up the workers. Line i is not written
    // again once its flag is set.
    lock.unlock();
    onLine(run.lines[i]);
  }
  for (std::thread& t : workers) t.join();
  return run;
}

}  // namespace lumatide_host
