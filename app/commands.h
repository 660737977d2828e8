#pragma once
// The host application's commands. Each takes the arguments after its name and returns the
// process exit status: 0 success, 1 a runtime failure, 2 a usage error.
int RunInfo(int argc, char** argv);

constexpr int EXIT_RUNTIME = 1;
constexpr int EXIT_USAGE = 2;
