#pragma once
// The exit statuses of lumatide-host and its one line of error.
#include <cstdio>
#include <string>

#include "standin/base/printable_text.h"

namespace lumatide_host {

constexpr int EXIT_RUNTIME = 1;
constexpr int EXIT_USAGE = 2;

// Prints one line on stderr, naming the command. The line goes through the one printer for
// outside names, so no name in it (a file, a parameter, a library's own message) can reach
// the terminal as a control sequence or break the line.
inline void Say(const char* command, const std::string& text) {
  const std::string line = standin::Printable(text);
  if (*command) {
    std::fprintf(stderr, "lumatide-host %s: %s\n", command, line.c_str());
  } else {
    std::fprintf(stderr, "lumatide-host: %s\n", line.c_str());
  }
}

// The one line that says what went wrong; gives status back.
inline int Fail(const char* command, int status, const std::string& error) {
  Say(command, error);
  return status;
}

// The one line that says what a run that worked got wrong all the same.
inline void Warn(const char* command, const std::string& warning) {
  Say(command, "warning: " + warning);
}

}  // namespace lumatide_host
