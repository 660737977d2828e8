#pragma once
// A run of the validator: the checks it takes, one line each, and the result.
#include <cstdio>
#include <string>
#include <vector>

#include "app/validate/check.h"

namespace lumatide_host {

// Prints the registry: id, level, timeout and description, one check a line.
void PrintChecks(std::FILE* out);

// Runs every check of the registry up to level (only those named in only, when it is not empty)
// on the libraries at paths, each in a child process of its own unless inProcess, printing one
// line per check and then "RESULT: PASS" or "RESULT: FAIL (...)". Gives 0 when every check
// passed or was skipped, else 1.
int RunChecks(const std::vector<std::string>& paths, int level, const std::vector<std::string>& only,
              bool inProcess, std::FILE* out);

}  // namespace lumatide_host
