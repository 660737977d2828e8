#pragma once
// The thread counts a scaling benchmark runs on: 1, 2, 4, ... and every core.
#include <algorithm>
#include <thread>
#include <vector>

inline std::vector<int> ThreadCounts() {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<int> counts;
  for (int n = 1; n < cores; n *= 2) counts.push_back(n);
  counts.push_back(cores);
  return counts;
}
