#include "texture/cpu_features.h"

namespace {
bool Detect() {
  __builtin_cpu_init();
  // The compiler's test of AVX also asks whether the operating system saves its registers.
  return __builtin_cpu_supports("avx") && __builtin_cpu_supports("avx2") &&
         __builtin_cpu_supports("fma");
}
}  // namespace

bool CpuHasAvx2Fma() {
  static const bool has = Detect();
  return has;
}
