#pragma once
// A run of the validator: the checks it takes, one line each, and the result.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/validate/check.h"

namespace lumatide_host {

// Prints the registry: id, level, timeout and description, one check a line.
void PrintChecks(std::FILE* out);

// Which checks a run takes, and how.
struct CheckSelection {
  int level = 5;                                // those of this level and below
  std::vector<std::string> only;                // only these ids, when not empty
  std::map<std::string, std::string> skipped;  // id to the user's reason: SKIP, not run
  bool inProcess = false;                       // all in this process, not each in a child
};

// Runs the checks of the registry that selection takes on input, printing one line per check,
// the level and the seed, and then "RESULT: PASS" or "RESULT: FAIL (...)". Gives 0 when every
// check passed or was skipped, else 1.
int RunChecks(const CheckInput& input, const CheckSelection& selection, std::FILE* out);

}  // namespace lumatide_host
