#pragma once
// The host application's commands. Each takes the arguments after its name and returns the
// process exit status: 0 success, 1 a runtime failure, 2 a usage error.
#include <cstdio>
#include <string>

int RunInfo(int argc, char** argv);
int RunRender(int argc, char** argv);
int RunAnimate(int argc, char** argv);
int RunPreview(int argc, char** argv);
int RunScene(int argc, char** argv);
int RunPanel(int argc, char** argv);

constexpr int EXIT_RUNTIME = 1;
constexpr int EXIT_USAGE = 2;

// Prints the one line that says what went wrong and gives status back.
inline int Fail(const char* command, int status, const std::string& error) {
  std::fprintf(stderr, "lumatide-host %s: %s\n", command, error.c_str());
  return status;
}
