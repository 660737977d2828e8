#pragma once
// A check run in a child process of its own, so that a plug-in that crashes, hangs or ends the
// process takes only that check down.
#include <string>
#include <vector>

#include "app/validate/check.h"

namespace lumatide_host {

// Runs check in program, lumatide-host ("validate --in-process --only ID"), on input, in a
// process group of its own, and reads the result from its report line. CRASH when the child ends
// without one (by a signal, or by exiting on its own); TIMEOUT, the whole group killed, when it
// has not ended within the check's timeout.
CheckResult RunInChild(const std::string& program, const Check& check, const CheckInput& input);

}  // namespace lumatide_host
