/*
 * Starts a child with fork and exec, sends its output to files and reports how it ended. The
 * constructor prepares the arguments, environment and paths, and StartChild then applies the setup
 * inside the child. In the parent, pid, reaped and wstatus are shared: once waitpid has collected
 * the child, reaped stops a second wait for it. Wait ends by setting pid to -1, after which Signal
 * and Stop do nothing.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "support/temp_folder.h"

namespace {
// One folder serves all children and is made at first use; numbered file names keep their output
// apart.
const TempFolder& Capture() {
  static TempFolder capture;
  return capture;
}

// Only calls that are safe between fork and exec.
[[noreturn]] void StartChild(char* const* argv, char* const* environment, const std::filesystem::path& folder,
                             const ProcessSetup& setup, const std::string& outPath,
                             const std::string& errPath) {
  const int out = open(setup.out.empty() ? outPath.c_str() : setup.out.c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open(setup.err.empty() ? errPath.c_str() : setup.err.c_str(),
                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The files are opened before chdir, so relative paths in setup resolve against the parent's
  // folder.
  if (out < 0 || err < 0 || chdir(folder.c_str()) != 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
    // _exit skips the exit handlers and buffered output copied from the parent.
    _exit(127);
  }
  // Ignored signals and the signal mask both survive exec, so each is reset here.
  for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);  // those that cannot be set stay as they are
  for (int s : setup.ignoredSignals) signal(s, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  if (setup.fileSizeLimit >= 0) {
    const auto bytes = static_cast<rlim_t>(setup.fileSizeLimit);
    const rlimit size{bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(127);
  }
  execve(argv[0], argv, environment);
  // Reached only if execve failed; the parent then sees status 127.
  _exit(127);
}
}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::filesystem::path& folder, const ProcessSetup& setup) {
  static int serial = 0;
  outName = "out" + std::to_string(++serial);
  errName = "err" + std::to_string(serial);
  const std::string outPath = Capture() / outName, errPath = Capture() / errName;
  std::vector<std::string> copies = argv;
  std::vector<char*> pointers;
  for (std::string& a : copies) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  // The environment is made before the fork: nothing after it may allocate.
  std::vector<std::string> variables = setup.environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // The name keeps its "=", so "PATH=" matches "PATH=/x" but not "PATHS=/x".
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& v : setup.environment) replaced |= v.rfind(name, 0) == 0;
    if (!replaced) variables.push_back(entry);
  }
  std::vector<char*> environment;
  // Taken once variables is complete, as growing it could move the strings.
  for (std::string& v : variables) environment.push_back(v.data());
  environment.push_back(nullptr);
  pid = fork();
  if (pid == 0) StartChild(pointers.data(), environment.data(), folder, setup, outPath, errPath);
}

ChildProcess::~ChildProcess() {
  if (pid <= 0 || reaped) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

void ChildProcess::Signal(int signal) const {
  if (pid > 0) kill(pid, signal);
}

bool ChildProcess::Stop() {
  if (pid <= 0 || reaped || kill(pid, SIGSTOP) != 0) return false;
  // WUNTRACED makes waitpid return for a stop as well as an end. If the child ended, it is now
  // reaped and wstatus is kept for Wait.
  if (waitpid(pid, &wstatus, WUNTRACED) != pid) return false;
  reaped = !WIFSTOPPED(wstatus);
  return !reaped;
}

ProcessRun ChildProcess::Wait(std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (pid > 0 && !reaped) {
    // WNOHANG gives 0 while the child runs, which leads to the deadline check or a short sleep.
    const pid_t done = waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) {
      reaped = true;
    } else if (done < 0) {
      break;
    } else if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // This wait may block, because SIGKILL cannot be caught or ignored.
      reaped = waitpid(pid, &wstatus, 0) == pid;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  ProcessRun run;
  if (reaped && WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  if (reaped && WIFSIGNALED(wstatus)) run.signal = WTERMSIG(wstatus);
  pid = -1;
  run.out = Capture().Read(outName);
  run.err = Capture().Read(errName);
  return run;
}
