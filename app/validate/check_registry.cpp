/*
 * Joins the groups of checks into one list, built on first use and unchanged after, which serves
 * both a run and the look-up by id. Beside it stand the helpers that name an outcome, scale a
 * timeout and turn a slow pass into a warning.
 */
#include "app/validate/check_registry.h"

#include <cstdio>

#include "app/validate/class_checks.h"
#include "app/validate/evaluation_checks.h"
#include "app/validate/library_checks.h"
#include "app/validate/panel_checks.h"
#include "app/validate/lifetime_checks.h"
#include "app/validate/parameter_checks.h"
#include "app/validate/persistence_checks.h"
#include "app/validate/preview_checks.h"
#include "app/validate/reference_checks.h"

namespace lumatide_host {

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::PASS: return "PASS";
    case Outcome::FAIL: return "FAIL";
    case Outcome::SKIP: return "SKIP";
    case Outcome::CRASH: return "CRASH";
    case Outcome::TIMEOUT: return "TIMEOUT";
    case Outcome::WARN: return "WARN";
  }
  return "?";
}

int TimeoutSeconds(const Check& check, const CheckInput& input) { return check.timeoutSeconds * input.timeoutFactor; }

// Only a PASS is changed, so a failure keeps its own detail however long it took. With a 10 s
// timeout and a factor of 3 the timeout is 30 s: 15.0 s still passes, 15.1 s warns.
CheckResult Timed(const Check& check, const CheckInput& input, CheckResult result, double seconds) {
  const int timeout = TimeoutSeconds(check, input);
  if (result.outcome != Outcome::PASS || seconds <= SLOW_SHARE * timeout) return result;
  char text[96];
  std::snprintf(text, sizeof text, "passed, but took %.1f s of its %d s", seconds, timeout);
  return {Outcome::WARN, text};
}

const std::vector<Check>& CheckRegistry::All() {
  static const std::vector<Check> ALL = [] {
    std::vector<Check> all;
    // The order of the groups here is the order of the list.
    for (auto group : {LibraryChecks, ClassChecks, LifetimeChecks, ParameterChecks, EvaluationChecks,
                       PreviewChecks, ReferenceChecks, PersistenceChecks, PanelChecks}) {
      for (const Check& c : group()) all.push_back(c);
    }
    return all;
  }();
  return ALL;
}

const Check* CheckRegistry::Find(const std::string& id) {
  for (const Check& c : All()) {
    if (id == c.id) return &c;
  }
  return nullptr;
}

}  // namespace lumatide_host
