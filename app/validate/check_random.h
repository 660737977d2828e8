#pragma once
// The random source of a check: every random choice a check makes comes from its run's seed,
// drawn the same way on every platform, so the same seed gives the same run.
#include <cstddef>
#include <cstdint>

namespace lumatide_host {

class CheckRandom {
 public:
  explicit CheckRandom(std::uint64_t seed);
  std::uint64_t Next();
  // Uniform in [low, high).
  double Between(double low, double high);
  // Uniform in 0 to n - 1; n at least 1.
  std::size_t Below(std::size_t n);

 private:
  std::uint64_t state;
};

}  // namespace lumatide_host
