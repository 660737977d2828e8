#pragma once
// Runs a program as a child process, with no shell, and collects what it printed.
#include <filesystem>
#include <string>
#include <vector>

struct ProcessRun {
  int status = -1;  // the exit status; -1 if the process did not start or did not exit normally
  std::string out, err;
};

// Runs argv[0] (a path) with argv in folder, its stdout and stderr captured through files
// outside that folder.
ProcessRun RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& folder);

// Runs the built lumatide-host with args in folder.
inline ProcessRun RunHost(std::vector<std::string> args, const std::filesystem::path& folder) {
  args.insert(args.begin(), LUMATIDE_HOST_PATH);
  return RunProgram(args, folder);
}
