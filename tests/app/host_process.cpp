/*
 * Makes throwaway folders and runs the host program in one, by fork and exec, with its two output
 * streams sent to files that are read back once the child has ended. Files rather than pipes mean
 * that a child printing a lot cannot block on a full pipe.
 */
#include "host_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lumatide-app-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place; if it fails, path stays empty and the
  // destructor removes nothing.
  if (mkdtemp(pattern.data())) path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

std::vector<std::string> TempFolder::Files() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

HostRun RunHost(const std::vector<std::string>& args, const std::string& folder) {
  // Shared by all runs and removed at program exit; the serial number keeps their files apart.
  static TempFolder capture;
  static int serial = 0;
  const std::string outPath = capture / ("out" + std::to_string(++serial));
  const std::string errPath = capture / ("err" + std::to_string(serial));

  std::vector<char*> argv;
  std::string program = LUMATIDE_HOST_PATH;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || chdir(folder.c_str()) != 0 || dup2(out, 1) < 0 ||
        dup2(err, 2) < 0) {
      // _exit skips static destructors, which in the child would delete the capture folder the
      // parent still needs.
      _exit(127);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  HostRun run;
  int wstatus = 0;
  if (child > 0 && waitpid(child, &wstatus, 0) == child && WIFEXITED(wstatus)) {
    run.status = WEXITSTATUS(wstatus);
  }
  run.out = ReadAll(outPath);
  run.err = ReadAll(errPath);
  return run;
}
