#pragma once
// The exit statuses of lumatide-host and its one line of error.
#include <cstdio>
#include <string>

namespace lumatide_host {

constexpr int EXIT_RUNTIME = 1;
constexpr int EXIT_USAGE = 2;

// Prints the one line that says what went wrong and gives status back.
inline int Fail(const char* command, int status, const std::string& error) {
  if (*command) {
    std::fprintf(stderr, "lumatide-host %s: %s\n", command, error.c_str());
  } else {
    std::fprintf(stderr, "lumatide-host: %s\n", error.c_str());
  }
  return status;
}

}  // namespace lumatide_host
