#pragma once
// The exit statuses of lumatide-host and its one line of error.
#include <cstdio>
#include <string>

#include "standin/base/printable_text.h"

namespace lumatide_host {

constexpr int EXIT_RUNTIME = 1;
constexpr int EXIT_USAGE = 2;

// Prints the one line that says what went wrong and gives status back. The line goes through
// the one printer for outside names, so no name in it (a file, a parameter, a library's own
// message) can reach the terminal as a control sequence or break the line.
inline int Fail(const char* command, int status, const std::string& error) {
  const std::string line = standin::Printable(error);
  if (*command) {
    std::fprintf(stderr, "lumatide-host %s: %s\n", command, line.c_str());
  } else {
    std::fprintf(stderr, "lumatide-host: %s\n", line.c_str());
  }
  return status;
}

}  // namespace lumatide_host
