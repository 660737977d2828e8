#pragma once
// Runs a program as a child process, with no shell, and collects what it printed.
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

struct ProcessRun {
  int status = -1;  // the exit status; -1 if the process did not start or did not exit normally
  int signal = 0;   // the signal that ended it, when one did
  std::string out, err;
};

// What a child starts with besides its arguments and folder. Every child starts with the
// signals a test sends at their defaults, whatever the test runner ignores, and makes no core
// file.
struct ProcessSetup {
  std::vector<int> ignoredSignals = {};  // left ignored across exec, as nohup leaves SIGHUP
  long long fileSizeLimit = -1;          // RLIMIT_FSIZE in bytes; -1 for none
  std::string out = "";                  // a file for stdout (such as /dev/full) instead of capture
  std::string err = "";                  // the same for stderr
  std::vector<std::string> environment = {};  // "NAME=VALUE", set or replaced in the child's
};

// A child process that runs while the test watches it: started at construction, then signalled
// and waited for.
class ChildProcess {
 public:
  // Runs argv[0] (a path) with argv in folder, its stdout and stderr captured through files
  // outside that folder.
  ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& folder,
               const ProcessSetup& setup = {});
  ~ChildProcess();  // a child still running is killed and reaped
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void Signal(int signal) const;
  // Stops the child (SIGSTOP) and returns once it has stopped; false if it had ended.
  bool Stop();
  void Continue() const { Signal(SIGCONT); }
  pid_t Pid() const { return pid; }
  // Waits for the child to end and collects what it printed. A child still running after
  // limit is killed (ProcessRun::signal is then SIGKILL), so a hang fails the test instead of
  // stopping the suite.
  ProcessRun Wait(std::chrono::seconds limit = std::chrono::seconds(120));

 private:
  pid_t pid = -1;
  bool reaped = false;  // by Stop, when the child had ended; wstatus then says how
  int wstatus = 0;
  std::string outName, errName;
};

inline ProcessRun RunProgram(const std::vector<std::string>& argv,
                             const std::filesystem::path& folder, const ProcessSetup& setup = {}) {
  return ChildProcess(argv, folder, setup).Wait();
}

inline std::vector<std::string> HostArgs(std::vector<std::string> args) {
  args.insert(args.begin(), LUMATIDE_HOST_PATH);
  return args;
}

// Runs the built lumatide-host with args in folder.
inline ProcessRun RunHost(std::vector<std::string> args, const std::filesystem::path& folder,
                          const ProcessSetup& setup = {}) {
  return RunProgram(HostArgs(std::move(args)), folder, setup);
}
