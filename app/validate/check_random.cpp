#include "app/validate/check_random.h"

namespace lumatide_host {

CheckRandom::CheckRandom(std::uint64_t seed) : state(seed) {}

// splitmix64: small, fast, and fixed by its definition rather than by a library's.
std::uint64_t CheckRandom::Next() {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double CheckRandom::Between(double low, double high) {
  const double unit = static_cast<double>(Next() >> 11) * 0x1.0p-53;
  return low + (high - low) * unit;
}

std::size_t CheckRandom::Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

}  // namespace lumatide_host
