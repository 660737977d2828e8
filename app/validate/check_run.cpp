#include "app/validate/check_run.h"

#include <algorithm>

#include "app/validate/check_child.h"
#include "app/validate/check_registry.h"

namespace lumatide_host {

void PrintChecks(std::FILE* out) {
  std::fprintf(out, "%-32s %5s %7s  %s\n", "id", "level", "timeout", "what it checks");
  for (const Check& c : CheckRegistry::All()) {
    std::fprintf(out, "%-32s %5d %6ds  %s\n", c.id, c.level, c.timeoutSeconds, c.description);
  }
}

int RunChecks(const CheckInput& input, const CheckSelection& selection, std::FILE* out) {
  const int level = selection.level;
  const std::vector<std::string>& only = selection.only;
  int counts[5] = {0, 0, 0, 0, 0};
  int aboveLevel = 0;
  for (const Check& c : CheckRegistry::All()) {
    if (!only.empty() && std::find(only.begin(), only.end(), c.id) == only.end()) continue;
    if (c.level > level) {
      ++aboveLevel;
      continue;
    }
    CheckResult result;
    if (const auto skip = selection.skipped.find(c.id); skip != selection.skipped.end()) {
      result = {Outcome::SKIP, skip->second};
    } else {
#ifdef _WIN32
      result = c.run(input);
#else
      result = selection.inProcess ? c.run(input) : RunInChild("/proc/self/exe", c, input);
#endif
    }
    ++counts[static_cast<int>(result.outcome)];
    std::fprintf(out, "%-4s  %s", OutcomeName(result.outcome), c.id);
    if (!result.detail.empty()) std::fprintf(out, ": %s", result.detail.c_str());
    std::fputc('\n', out);
  }
  std::fprintf(out, "level: %d (%d checks above it not taken)\n", level, aboveLevel);
  std::fprintf(out, "seed: %llu\n", static_cast<unsigned long long>(input.seed));
  const int passed = counts[static_cast<int>(Outcome::PASS)];
  const int failed = counts[static_cast<int>(Outcome::FAIL)];
  const int skipped = counts[static_cast<int>(Outcome::SKIP)];
  const int crashed = counts[static_cast<int>(Outcome::CRASH)];
  const int timedOut = counts[static_cast<int>(Outcome::TIMEOUT)];
  if (failed + crashed + timedOut == 0) {
    std::fprintf(out, "RESULT: PASS (%d passed, %d skipped)\n", passed, skipped);
    return 0;
  }
  std::fprintf(out, "RESULT: FAIL (%d failed, %d crashed, %d timed out, %d passed, %d skipped)\n", failed,
               crashed, timedOut, passed, skipped);
  return 1;
}

}  // namespace lumatide_host
