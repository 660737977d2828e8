#include "app/validate/check_child.h"

#include <sstream>

namespace lumatide_host {

std::vector<std::string> ChildArguments(const std::string& program, const Check& check, const CheckInput& input) {
  std::vector<std::string> args = {program, "validate", "--in-process", "--level", "10",
                                   "--seed", std::to_string(input.seed), "--timeout-factor",
                                   std::to_string(input.timeoutFactor), "--only", check.id};
  args.insert(args.end(), input.paths.begin(), input.paths.end());
  return args;
}

bool ReadReport(const std::string& text, const Check& check, CheckResult& result) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a Windows child's text mode
    for (Outcome outcome : {Outcome::PASS, Outcome::FAIL, Outcome::SKIP, Outcome::WARN}) {
      const std::string start = std::string(OutcomeName(outcome)) + "  " + check.id;
      if (line.rfind(start, 0) != 0) continue;
      if (line.size() == start.size()) {
        result = {outcome, ""};
        return true;
      }
      if (line.compare(start.size(), 2, ": ") == 0) {
        result = {outcome, line.substr(start.size() + 2)};
        return true;
      }
    }
  }
  return false;
}

std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.empty() ? "" : ": \"" + line + "\"";
}

}  // namespace lumatide_host

#ifndef _WIN32  // Windows children are check_child_windows.cpp's

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "app/validate/allocation_probe.h"
#include "app/validate/plugin_call.h"

extern char** environ;

namespace lumatide_host {


std::string ThisProgram() { return "/proc/self/exe"; }

CheckResult RunInChild(const std::string& program, const Check& check, const CheckInput& input) {
  std::vector<std::string> args = ChildArguments(program, check, input);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The page where the child names the plug-in call it is in, and its descriptor in the
  // child's environment.
  void* page = nullptr;
  const int pageFd = PluginCall::NewPage(page);
  std::string pageVariable = std::string(PluginCall::ENVIRONMENT) + "=" + std::to_string(pageFd);
  // The allocation probe goes first, before what the user preloads.
  const std::string probe = check.countsAllocations ? AllocationProbe::Beside(program) : "";
  const char* preloaded = std::getenv(AllocationProbe::ENVIRONMENT);
  std::string preloadVariable = std::string(AllocationProbe::ENVIRONMENT) + "=" + probe +
                                (preloaded && *preloaded ? std::string(":") + preloaded : "");
  const auto named = [](const char* entry, const char* name) {
    const std::size_t n = std::strlen(name);
    return std::strncmp(entry, name, n) == 0 && entry[n] == '=';
  };
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) {
    if (named(*e, PluginCall::ENVIRONMENT) || (!probe.empty() && named(*e, AllocationProbe::ENVIRONMENT))) continue;
    envp.push_back(*e);
  }
  if (pageFd >= 0) envp.push_back(pageVariable.data());
  if (!probe.empty()) envp.push_back(preloadVariable.data());
  envp.push_back(nullptr);

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    PluginCall::Read(page, pageFd);
    return {Outcome::CRASH, std::string("no pipe: ") + std::strerror(errno)};
  }
  // Forked by hand, not spawned: the child asks to be killed when the validator ends, by a
  // signal too, so a hanging plug-in is never left behind. Between fork and exec only calls
  // that are safe in a child of a threaded process.
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);  // a group of its own, killed as one
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the validator ended before the request
    dup2(out[1], 1);
    dup2(out[1], 2);
    if (pageFd >= 0) fcntl(pageFd, F_SETFD, 0);  // this child's alone, across its exec
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  const int failed = child < 0 ? errno : 0;
  if (child > 0) setpgid(child, child);  // so that a kill of the group never misses it
  close(out[1]);
  if (failed != 0) {
    close(out[0]);
    PluginCall::Read(page, pageFd);
    return {Outcome::CRASH, std::string("no child process: ") + std::strerror(failed)};
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TimeoutSeconds(check, input));
  std::string text;
  bool timedOut = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd ready{out[0], POLLIN, 0};
    const int n = poll(&ready, 1, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) continue;  // the deadline is checked above
    char buffer[4096];
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // every writer has closed: the child, and whatever it started
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  // A child may close its output and still run: it has until the deadline to end.
  int status = 0;
  while (!timedOut) {
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (ended == child || (ended < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      timedOut = true;
      break;
    }
    usleep(10000);
  }
  if (timedOut) {
    kill(-child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  kill(-child, SIGKILL);  // anything it left running in its group
  const std::string call = PluginCall::Read(page, pageFd);
  const std::string in = call.empty() ? "" : " in " + call;
  if (timedOut) {
    return {Outcome::TIMEOUT, "no result within " + std::to_string(TimeoutSeconds(check, input)) + " s" +
                                  (call.empty() ? "" : ", still" + in)};
  }
  CheckResult result;
  if (WIFEXITED(status) && ReadReport(text, check, result)) return result;
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    return {Outcome::CRASH, (call.empty() ? "crashed" : "crashed" + in) + " (signal " + std::to_string(signal) + ", " +
                                strsignal(signal) + ")"};
  }
  return {Outcome::CRASH, "the process exited with status " + std::to_string(WEXITSTATUS(status)) + in +
                              " before its result" + FirstLine(text)};
}

}  // namespace lumatide_host

#endif
