// libFuzzer target: the scene loader on bytes as libFuzzer mutates them, checked as
// scene_check.h says.
#include <cstdint>
#include <span>

#include "fuzz/scene_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scene_check::Check(std::span<const std::uint8_t>(data, size));
  return 0;
}
