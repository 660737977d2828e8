#include "app/validate/check_run.h"

#include <algorithm>

#include "app/validate/check_registry.h"

namespace lumatide_host {

void PrintChecks(std::FILE* out) {
  std::fprintf(out, "%-32s %5s %7s  %s\n", "id", "level", "timeout", "what it checks");
  for (const Check& c : CheckRegistry::All()) {
    std::fprintf(out, "%-32s %5d %6ds  %s\n", c.id, c.level, c.timeoutSeconds, c.description);
  }
}

int RunChecks(const std::vector<std::string>& paths, int level, const std::vector<std::string>& only,
              std::FILE* out) {
  int counts[3] = {0, 0, 0};
  int aboveLevel = 0;
  for (const Check& c : CheckRegistry::All()) {
    if (!only.empty() && std::find(only.begin(), only.end(), c.id) == only.end()) continue;
    if (c.level > level) {
      ++aboveLevel;
      continue;
    }
    const CheckResult result = c.run(paths);
    ++counts[static_cast<int>(result.outcome)];
    std::fprintf(out, "%-4s  %s", OutcomeName(result.outcome), c.id);
    if (!result.detail.empty()) std::fprintf(out, ": %s", result.detail.c_str());
    std::fputc('\n', out);
  }
  std::fprintf(out, "level: %d (%d checks above it not taken)\n", level, aboveLevel);
  const int passed = counts[static_cast<int>(Outcome::PASS)];
  const int failed = counts[static_cast<int>(Outcome::FAIL)];
  const int skipped = counts[static_cast<int>(Outcome::SKIP)];
  if (failed == 0) {
    std::fprintf(out, "RESULT: PASS (%d passed, %d skipped)\n", passed, skipped);
    return 0;
  }
  std::fprintf(out, "RESULT: FAIL (%d failed, %d passed, %d skipped)\n", failed, passed, skipped);
  return 1;
}

}  // namespace lumatide_host
