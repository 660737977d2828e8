#pragma once
// The validator as the tests run it. Every test runs at once, some under a sanitizer: a sound
// check can take many times what it takes on a quiet machine, and no test's outcome may hang on
// that. So the tests give each check TEST_TIMEOUT_FACTOR times its timeout, but those of a
// timeout or a slow check, which take the checks' own.
#include <string>
#include <vector>

constexpr int TEST_TIMEOUT_FACTOR = 10;

// Whether evaluation.no_allocation counts allocations in this build: where a sanitizer owns the
// allocator the check SKIPs, on every library, and says why.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool ALLOCATIONS_COUNTED = false;
#else
constexpr bool ALLOCATIONS_COUNTED = true;
#endif
constexpr const char* NO_ALLOCATION = "evaluation.no_allocation";

// "validate --timeout-factor TEST_TIMEOUT_FACTOR", then args.
inline std::vector<std::string> ValidateArgs(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"validate", "--timeout-factor", std::to_string(TEST_TIMEOUT_FACTOR)};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}
