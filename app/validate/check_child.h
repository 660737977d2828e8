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
// The path that runs this program again.
std::string ThisProgram();
// Tries at starting a check's child on Windows: a start that fails is no outcome of the
// plug-in's, and Wine's CreateProcess fails now and then (ERROR_INTERNAL_ERROR, about one
// start in a few thousand under load), so a failed start is tried again.
constexpr int CHILD_STARTS = 3;

// The command line of check's child in program: its arguments, then input's libraries.
std::vector<std::string> ChildArguments(const std::string& program, const Check& check, const CheckInput& input);
// The result of check in the text a child printed, from its report line; false when there is none.
bool ReadReport(const std::string& text, const Check& check, CheckResult& result);
// ": \"the first line\"" of text, for a child that ended without a report; "" for none.
std::string FirstLine(const std::string& text);

}  // namespace lumatide_host
