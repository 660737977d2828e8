#pragma once
// What a run of the validator prints: a line per check and the result as text, the same as
// JSON (docs/validate.schema.json), a JUnit file for CI systems; and the registry itself.
#include <cstdio>
#include <string>

#include "app/validate/check_run.h"

namespace lumatide_host {

class CheckReport {
 public:
  // The registry: id, level, timeout and description, one check a line; or as JSON.
  static void PrintList(std::FILE* out);
  static std::string ListJson();

  // "FAIL  id: detail".
  static void PrintLine(std::FILE* out, const CheckLine& line);
  // After the lines: the level, the seed, and "RESULT: PASS (...)" or "RESULT: FAIL (...)".
  static void PrintResult(std::FILE* out, const CheckRunResult& run, bool werror);
  static std::string Json(const CheckRunResult& run, bool werror);
  // One test suite of one test case per check: a FAIL is a failure, a CRASH or TIMEOUT an
  // error, a SKIP skipped, a WARN a pass with its detail in the case's output.
  static std::string Junit(const CheckRunResult& run);
};

}  // namespace lumatide_host
