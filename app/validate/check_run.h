#pragma once
// A run of the validator: the checks it takes, each with its result, in the registry's order.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/validate/check.h"

namespace lumatide_host {

// Which checks a run takes, and how.
struct CheckSelection {
  int level = 5;                                // those of this level and below
  std::vector<std::string> only;                // only these ids, when not empty
  std::map<std::string, std::string> skipped;  // id to the user's reason: SKIP, not run
  bool inProcess = false;                       // all in this process, not each in a child
  int jobs = 1;                                 // children at once
};

// One check of a run and what it gave.
struct CheckLine {
  const Check* check = nullptr;
  CheckResult result;
  double seconds = 0.0;
};

struct CheckRunResult {
  CheckInput input;
  int level = 0;
  int aboveLevel = 0;  // checks of the selection above the level, not taken
  std::vector<CheckLine> lines;
  // Lines of each outcome.
  int Count(Outcome outcome) const;
  // No failure, crash or timeout, nor with werror a warning.
  bool Passed(bool werror) const;
};

// Runs the checks of the registry that selection takes on input, each in a child of its own
// (jobs of them at once) unless it asks for this process, and gives each line to onLine in the
// registry's order as soon as it and those before it are done.
CheckRunResult RunChecks(const CheckInput& input, const CheckSelection& selection,
                         const std::function<void(const CheckLine&)>& onLine);

}  // namespace lumatide_host
