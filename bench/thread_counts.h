#pragma once
// The thread counts a scaling benchmark runs on: 1, 2, 4, ... and every core this process may
// run on (fewer than the machine's when it is pinned to some, as on a shared machine).
#include <algorithm>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

inline int CoresOfThisProcess() {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

inline std::vector<int> ThreadCounts() {
  const int cores = CoresOfThisProcess();
  std::vector<int> counts;
  for (int n = 1; n < cores; n *= 2) counts.push_back(n);
  counts.push_back(cores);
  return counts;
}
