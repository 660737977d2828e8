// lumatide-host.exe validate on Windows: each check in a child started through CreateProcess,
// against the PE lumatide.DLT beside it, passing every check at the strictest level.
#include <gtest/gtest.h>

#include <string>

#include "host/winapi.h"
#include "support/temp_folder.h"
#include "support/validate_args.h"
#include "tests/windows/plugin_dll.h"

namespace {
struct ValidateRun {
  DWORD status = ~DWORD{0};
  std::string out;
};

// lumatide-host.exe validate from the test program's folder with arguments and the tests'
// timeout factor, its output kept in folder.
ValidateRun RunValidate(const TempFolder& folder, const std::string& arguments) {
  const std::string dll = PluginDllPath();
  std::string line = "\"" + dll.substr(0, dll.find_last_of("\\/") + 1) + "lumatide-host.exe\" validate --timeout-factor " +
                     std::to_string(TEST_TIMEOUT_FACTOR) + " " + arguments;
  const std::string outPath = (folder / "out.txt").string();
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  ValidateRun run;
  if (out == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << "cannot write " << outPath;
    return run;
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = out;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "cannot start " << line << ": error " << GetLastError();
    CloseHandle(out);
    return run;
  }
  CloseHandle(out);
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &run.status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  run.out = folder.Read("out.txt");
  return run;
}

TEST(WindowsValidate, ThePluginPassesEveryCheckAtTheStrictestLevelUnderTwoSeeds) {
  for (const char* seed : {"1", "2027"}) {
    TempFolder folder;
    const ValidateRun run = RunValidate(folder, std::string("--level 10 -j 6 --seed ") + seed);
    EXPECT_EQ(run.status, 0u) << run.out;
    EXPECT_NE(run.out.find(std::string("\nseed: ") + seed), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nRESULT: PASS ("), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("FAIL  "), std::string::npos) << run.out;
  }
}

// A library beside the program, quoted for a command line.
std::string Beside(const std::string& file) {
  const std::string dll = PluginDllPath();
  return "\"" + dll.substr(0, dll.find_last_of("\\/") + 1) + file + "\"";
}

// The fixture plug-in beside the program, as the build makes it: "sound", or named after a defect.
std::string Fixture(const std::string& name) { return Beside("broken_" + name + ".DLT"); }

// The example plug-in, built with the kit by the MinGW toolchain, loads and passes the
// strictest level; allocations are not counted here, and the line says why.
TEST(WindowsValidate, TheKitsExamplePassesAtTheStrictestLevel) {
  TempFolder folder;
  const ValidateRun run = RunValidate(folder, "--level 10 -j 6 " + Beside("gradient.DLT"));
  EXPECT_EQ(run.status, 0u) << run.out;
  EXPECT_EQ(run.out.rfind("PASS  library.load.immediate: texture-map classes 0 \"Gradient\"", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\nRESULT: PASS ("), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nSKIP  evaluation.no_allocation: on Windows a library allocates from its own C runtime"),
            std::string::npos)
      << run.out;
}

// A plug-in that crashes or exits in a call takes down its check's child alone, and the line
// names the call.
TEST(WindowsValidate, ACrashOrAnExitIsTheOutcomeOfItsCheckAloneAndNamesTheCall) {
  TempFolder folder;
  const ValidateRun crash = RunValidate(folder, "--level 2 -j 4 " + Fixture("description_crashes"));
  EXPECT_EQ(crash.status, 1u) << crash.out;
  EXPECT_NE(crash.out.find("\nCRASH  library.description.valid: "), std::string::npos) << crash.out;
  EXPECT_NE(crash.out.find(" in LibDescription"), std::string::npos) << crash.out;
  EXPECT_NE(crash.out.find("\nPASS  library.classes.count\r\n"), std::string::npos) << crash.out;
  const ValidateRun exits = RunValidate(folder, "--only library.classes.count " + Fixture("count_exits"));
  EXPECT_EQ(exits.status, 1u) << exits.out;
  EXPECT_EQ(exits.out.rfind("CRASH  library.classes.count: the process exited with status 0 in LibNumberClasses "
                            "before its result\r\n", 0), 0u)
      << exits.out;
  const ValidateRun sound = RunValidate(folder, "--level 10 -j 6 " + Fixture("sound"));
  EXPECT_EQ(sound.status, 0u) << sound.out;
}

// A check ends with its child, whose exit the validator reads: the result of a check run in a
// child is the check's line, as in the validator's own process.
TEST(WindowsValidate, AChildGivesTheLineTheCheckGivesInProcess) {
  TempFolder folder;
  const ValidateRun child = RunValidate(folder, "--only library.version.accepted --seed 3");
  const ValidateRun inProcess = RunValidate(folder, "--only library.version.accepted --seed 3 --in-process");
  EXPECT_EQ(child.status, 0u) << child.out;
  EXPECT_EQ(child.out, inProcess.out);
  EXPECT_EQ(child.out.rfind("PASS  library.version.accepted\r\n", 0), 0u) << child.out;
}
}  // namespace
