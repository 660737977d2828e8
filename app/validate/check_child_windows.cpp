#include "app/validate/check_child.h"

#ifdef _WIN32  // the POSIX children are check_child.cpp's

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/validate/plugin_call.h"
#include "host/winapi.h"

namespace lumatide_host {

namespace {
// One argument of a command line as the C runtime splits it again.
std::string Quoted(const std::string& arg) {
  std::string out = "\"";
  std::size_t slashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    out.append(c == '"' ? 2 * slashes + 1 : slashes, '\\');
    slashes = 0;
    out += c;
  }
  out.append(2 * slashes, '\\');
  return out + "\"";
}

// Handles made inheritable for one child are inherited by any process started meanwhile:
// children are started one at a time, and each one's handles closed in the parent at once.
std::mutex starting;

struct Closer {
  HANDLE handle = nullptr;
  ~Closer() {
    if (handle) CloseHandle(handle);
  }
};
}  // namespace

std::string ThisProgram() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, n);
}

CheckResult RunInChild(const std::string& program, const Check& check, const CheckInput& input) {
  const std::vector<std::string> args = ChildArguments(program, check, input);
  std::string line = Quoted(args[0]);
  for (std::size_t i = 1; i < args.size(); ++i) line += " " + Quoted(args[i]);

  Closer read, job, process;
  void* page = nullptr;
  int pageHandle = -1;
  {
    const std::lock_guard<std::mutex> lock(starting);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE write = nullptr;
    if (!CreatePipe(&read.handle, &write, &inherit, 0)) return {Outcome::CRASH, "no pipe: error " + std::to_string(GetLastError())};
    SetHandleInformation(read.handle, HANDLE_FLAG_INHERIT, 0);
    pageHandle = PluginCall::NewPage(page);
    // The child's environment names the page; its own copy, for it alone.
    const std::string variable = std::string(PluginCall::ENVIRONMENT) + "=" + std::to_string(pageHandle);
    std::string environment;
    if (char* block = GetEnvironmentStringsA()) {
      for (const char* e = block; *e; e += std::strlen(e) + 1) {
        if (std::strncmp(e, PluginCall::ENVIRONMENT, std::strlen(PluginCall::ENVIRONMENT)) != 0) environment.append(e).push_back('\0');
      }
      FreeEnvironmentStringsA(block);
    }
    if (pageHandle >= 0) environment.append(variable).push_back('\0');
    environment.push_back('\0');
    // A job kills the child and whatever it started as one, at the timeout or when the
    // validator's handle to it closes, as it does when the validator ends.
    job.handle = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (job.handle) SetInformationJobObject(job.handle, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = write;
    startup.hStdError = write;
    PROCESS_INFORMATION started{};
    // No crash dialog for a child the plug-in brings down: the validator reports it.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    BOOL made = FALSE;
    DWORD error = 0;
    for (int start = 0; start < CHILD_STARTS && !made; ++start) {
      made = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, environment.data(), nullptr,
                            &startup, &started);
      error = made ? 0 : GetLastError();
    }
    CloseHandle(write);
    if (pageHandle >= 0) SetHandleInformation(reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(pageHandle)), HANDLE_FLAG_INHERIT, 0);
    if (!made) {
      PluginCall::Read(page, pageHandle);
      return {Outcome::CRASH, "no child process: error " + std::to_string(error)};
    }
    if (job.handle) AssignProcessToJobObject(job.handle, started.hProcess);
    ResumeThread(started.hThread);
    CloseHandle(started.hThread);
    process.handle = started.hProcess;
  }

  std::string text;
  std::thread reader([&] {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(read.handle, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
  });
  const DWORD waited = WaitForSingleObject(process.handle, static_cast<DWORD>(TimeoutSeconds(check, input)) * 1000);
  const bool timedOut = waited == WAIT_TIMEOUT;
  if (job.handle) TerminateJobObject(job.handle, 1);  // the child, if it still runs, and what it started
  if (timedOut && !job.handle) TerminateProcess(process.handle, 1);
  WaitForSingleObject(process.handle, INFINITE);
  reader.join();
  DWORD status = 0;
  GetExitCodeProcess(process.handle, &status);
  const std::string call = PluginCall::Read(page, pageHandle);
  const std::string in = call.empty() ? "" : " in " + call;
  if (timedOut) {
    return {Outcome::TIMEOUT, "no result within " + std::to_string(TimeoutSeconds(check, input)) + " s" + (call.empty() ? "" : ", still" + in)};
  }
  CheckResult result;
  if (ReadReport(text, check, result)) return result;
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(status));
  if (status >= 0xC0000000u) return {Outcome::CRASH, "crashed" + in + " (exception " + code + ")"};
  return {Outcome::CRASH, "the process exited with status " + std::to_string(status) + in + " before its result" + FirstLine(text)};
}

}  // namespace lumatide_host

#endif
