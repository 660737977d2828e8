#pragma once
// A check of the validator: its stable id, what it does, how strict a run must be to take it,
// its timeout, and the test itself, run on the plug-in libraries the user named.
#include <cstdint>
#include <string>
#include <vector>

namespace lumatide_host {

// WARN: passed, but slowly (timing is its only cause).
enum class Outcome { PASS, FAIL, SKIP, CRASH, TIMEOUT, WARN };
constexpr int OUTCOMES = 6;

// "PASS", "FAIL", "SKIP", "CRASH", "TIMEOUT", "WARN": the word a report line starts with.
const char* OutcomeName(Outcome outcome);

struct CheckResult {
  Outcome outcome = Outcome::PASS;
  std::string detail;  // FAIL: what was expected and what came; SKIP: why; CRASH: how
};

// What a check runs on: the libraries the user named (at least one), and the seed every random
// choice of the check is drawn from.
struct CheckInput {
  std::vector<std::string> paths;
  std::uint64_t seed = 1;
  // Every check has this many times its own timeout: for a plug-in slowed by a sanitizer,
  // valgrind or a busy machine.
  int timeoutFactor = 1;
};

struct Check {
  const char* id;           // dotted and stable: "library.exports.present"
  const char* description;  // one line
  int level;                // 1 (basic) to 10 (strictest): a run at level N takes those up to N
  int timeoutSeconds;
  // The test on the libraries of input, each opened afresh as it needs them.
  CheckResult (*run)(const CheckInput& input);
  // Its child is started with the allocation probe (allocation_probe.h), which no other is.
  bool countsAllocations = false;
};

// A check that passed after more than this share of its timeout is a WARN: a plug-in that slow
// is near failing on a busier machine.
constexpr double SLOW_SHARE = 0.5;
// check's timeout in a run on input.
int TimeoutSeconds(const Check& check, const CheckInput& input);
// result, made a WARN when it is a PASS that took longer than SLOW_SHARE of check's timeout.
CheckResult Timed(const Check& check, const CheckInput& input, CheckResult result, double seconds);

}  // namespace lumatide_host
