// lumatide-host validate as a user runs it: a line per check, the last line the result, and
// the exit status it gives.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/validate/check_registry.h"
#include "tests/app/schema_errors.h"
#include "support/broken_plugins.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/validate_args.h"

using namespace lumatide_host;

namespace {
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The checks a run at level takes.
std::size_t TakenAt(int level) {
  std::size_t taken = 0;
  for (const Check& c : CheckRegistry::All()) taken += c.level <= level;
  return taken;
}

// Under two seeds, two sets of random choices: contexts, edits, orders, garbage.
TEST(ValidateCommand, ThePluginPassesEveryCheckAtTheStrictestLevelUnderTwoSeeds) {
  TempFolder folder;
  for (const char* seed : {"1", "2027"}) {
    const ProcessRun run = RunHost(ValidateArgs({"--level", "10", "--seed", seed}), folder.Path());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    const std::size_t checks = CheckRegistry::All().size();
    ASSERT_EQ(lines.size(), checks + 3) << run.out;
    // The load check says which classes the others take.
    EXPECT_EQ(lines[0], "PASS  library.load.immediate: texture-map classes 0 \"Lumatide 1.0\" (the other commands take the first)");
    const std::size_t skipped = ALLOCATIONS_COUNTED ? 0 : 1;
    for (std::size_t i = 1; i < checks; ++i) {
      const std::string id = CheckRegistry::All()[i].id;
      if (!ALLOCATIONS_COUNTED && id == NO_ALLOCATION) {
        EXPECT_EQ(lines[i].rfind("SKIP  " + id + ": ", 0), 0u) << lines[i];
      } else {
        EXPECT_EQ(lines[i], "PASS  " + id);
      }
    }
    EXPECT_EQ(lines[checks + 1], std::string("seed: ") + seed);
    EXPECT_EQ(lines.back(), "RESULT: PASS (" + std::to_string(checks - skipped) + " passed, " +
                                std::to_string(skipped) + " skipped)");
  }
}

TEST(ValidateCommand, AFailureSaysWhatWasExpectedAndWhatCame) {
  TempFolder folder;
  const ProcessRun run = RunHost(ValidateArgs({BrokenPlugin("nameless")}), folder.Path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("\nFAIL  class.fields.valid: class 0: expected a name; came \"\"\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(Lines(run.out).back(),
            "RESULT: FAIL (1 failed, 0 crashed, 0 timed out, " + std::to_string(TakenAt(5) - 1) +
                " passed, 0 skipped)");
}

// Each check runs in a child: a plug-in that crashes or ends the process loses no other
// check's line, and the validator itself goes on to its result.
TEST(ValidateCommand, ACrashIsTheOutcomeOfItsCheckAlone) {
  TempFolder folder;
  for (const char* fixture : {"description_crashes", "count_exits"}) {
    const ProcessRun run = RunHost(ValidateArgs({"--level", "10", BrokenPlugin(fixture)}), folder.Path());
    EXPECT_EQ(run.status, 1) << fixture;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), CheckRegistry::All().size() + 3) << run.out;
    for (std::size_t i = 0; i < CheckRegistry::All().size(); ++i) {
      const std::string id = CheckRegistry::All()[i].id;
      EXPECT_NE(lines[i].find("  " + id), std::string::npos) << lines[i];
    }
    EXPECT_EQ(lines.back().rfind("RESULT: FAIL (0 failed, ", 0), 0u) << run.out;
  }
  const ProcessRun crash = RunHost(ValidateArgs({BrokenPlugin("description_crashes")}), folder.Path());
  EXPECT_NE(crash.out.find("\nCRASH  library.description.valid: crashed in LibDescription (signal 6, Aborted)\n"),
            std::string::npos)
      << crash.out;
  const ProcessRun exits = RunHost(ValidateArgs({BrokenPlugin("count_exits")}), folder.Path());
  EXPECT_NE(exits.out.find("\nCRASH  library.classes.count: the process exited with status 0 in LibNumberClasses before its result\n"),
            std::string::npos)
      << exits.out;
}

// A run takes the checks of its level and below, or only those named.
TEST(ValidateCommand, LevelAndOnlyChooseTheChecks) {
  TempFolder folder;
  int levelOne = 0;
  for (const Check& c : CheckRegistry::All()) levelOne += c.level == 1;
  const ProcessRun low = RunHost(ValidateArgs({"--level", "1"}), folder.Path());
  EXPECT_EQ(low.status, 0);
  const std::vector<std::string> lines = Lines(low.out);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(levelOne) + 3) << low.out;
  EXPECT_EQ(lines[lines.size() - 3], "level: 1 (" + std::to_string(CheckRegistry::All().size() - levelOne) +
                                         " checks above it not taken)");

  const ProcessRun one = RunHost(ValidateArgs({"--only", "class.fields.valid", "--only", "library.reload",
                                  BrokenPlugin("nameless")}),
                                 folder.Path());
  EXPECT_EQ(one.status, 1);
  const std::vector<std::string> taken = Lines(one.out);
  ASSERT_EQ(taken.size(), 5u) << one.out;
  EXPECT_EQ(taken[0], "PASS  library.reload");
  EXPECT_EQ(taken[1].rfind("FAIL  class.fields.valid: ", 0), 0u);
}

// A check the user skips is reported with the reason given, and is not run: the one check the
// fixture fails then fails no more.
TEST(ValidateCommand, ASkippedCheckSaysWhy) {
  TempFolder folder;
  const ProcessRun run = RunHost(ValidateArgs({"--skip", "class.fields.valid=names come later", BrokenPlugin("nameless")}),
                                 folder.Path());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("\nSKIP  class.fields.valid: names come later\n"), std::string::npos) << run.out;
  EXPECT_EQ(Lines(run.out).back(),
            "RESULT: PASS (" + std::to_string(TakenAt(5) - 1) + " passed, 1 skipped)");
}

// Allocations are counted in the check's own child alone, which the validator starts with the
// counting probe: a run in the validator's process says why it cannot count, and passes.
TEST(ValidateCommand, AllocationsAreCountedOnlyInTheCheckOwnChild) {
  TempFolder folder;
  const std::string plugin = BrokenPlugin("allocates_per_call");
  const ProcessRun inProcess =
      RunHost(ValidateArgs({"--level", "10", "--only", NO_ALLOCATION, "--in-process", plugin}), folder.Path());
  EXPECT_EQ(inProcess.status, 0) << inProcess.out;
  const std::string why = ALLOCATIONS_COUNTED ? "no allocation probe in this process: " : "Sanitizer owns the allocator";
  EXPECT_EQ(Lines(inProcess.out).at(0).rfind(std::string("SKIP  ") + NO_ALLOCATION + ": ", 0), 0u) << inProcess.out;
  EXPECT_NE(inProcess.out.find(why), std::string::npos) << inProcess.out;

  const ProcessRun child = RunHost(ValidateArgs({"--level", "10", "--only", NO_ALLOCATION, plugin}), folder.Path());
  EXPECT_EQ(child.status, ALLOCATIONS_COUNTED ? 1 : 0) << child.out;
  if (ALLOCATIONS_COUNTED) {
    EXPECT_EQ(Lines(child.out).at(0).rfind(std::string("FAIL  ") + NO_ALLOCATION + ": class 0: EvaluateColor at uv (", 0),
              0u)
        << child.out;
  }
}

// Whether process pid runs check in a child of the validator (its command line says so); other
// tests' validators may run the same check on the same fixture meanwhile.
bool RunsCheck(int pid, const std::string& check) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (char& c : line) c = c == '\0' ? ' ' : c;
  return line.find(" --in-process ") != std::string::npos && line.find(" --only " + check + " ") != std::string::npos;
}

// The children of parent that run check.
std::vector<int> ChildrenRunning(int parent, const std::string& check) {
  std::vector<int> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 2));
    std::string state;
    int ppid = 0;
    fields >> state >> ppid;
    if (ppid == parent && RunsCheck(std::stoi(name), check)) found.push_back(std::stoi(name));
  }
  return found;
}

// A check that hangs ends with the validator, even when a signal ends the validator: no plug-in
// is left running behind it. The waits are bounds for a busy machine, not timings: the check
// hangs for its whole (test) timeout, and each wait ends as soon as what it waits for is seen.
TEST(ValidateCommand, ASignalToTheValidatorLeavesNoCheckRunning) {
  TempFolder folder;
  const std::string check = "library.classes.out_of_range";
  ChildProcess validator(HostArgs(ValidateArgs({"--only", check, BrokenPlugin("hangs_on_huge_index")})), folder.Path());
  std::vector<int> children;
  for (int i = 0; i < 6000 && (children = ChildrenRunning(validator.Pid(), check)).empty(); ++i) usleep(10000);
  ASSERT_EQ(children.size(), 1u) << "the check's child, hanging, within 60 s";
  validator.Signal(SIGTERM);
  const ProcessRun ended = validator.Wait();
  EXPECT_EQ(ended.signal, SIGTERM) << "status " << ended.status << "\n" << ended.out << ended.err;
  for (int i = 0; i < 6000 && RunsCheck(children[0], check); ++i) usleep(10000);
  EXPECT_FALSE(RunsCheck(children[0], check)) << "process " << children[0] << " still runs the check after 60 s";
}

// Every random choice comes from the seed the run prints: given again, it gives the same run,
// to the last digit of every failure.
TEST(ValidateCommand, TheSeedIsPrintedAndRepeatsTheRun) {
  TempFolder folder;
  const ProcessRun drawn = RunHost(ValidateArgs({"--only", "evaluation.finite", BrokenPlugin("nan_from_some_contexts")}), folder.Path());
  EXPECT_EQ(drawn.status, 1);
  const std::vector<std::string> lines = Lines(drawn.out);
  ASSERT_EQ(lines.size(), 4u) << drawn.out;
  ASSERT_EQ(lines[2].rfind("seed: ", 0), 0u) << drawn.out;
  const std::string seed = lines[2].substr(6);
  const ProcessRun again = RunHost(ValidateArgs({"--seed", seed, "--only", "evaluation.finite",
                                    BrokenPlugin("nan_from_some_contexts")}), folder.Path());
  EXPECT_EQ(again.out, drawn.out);
  const ProcessRun other = RunHost(ValidateArgs({"--seed", std::to_string((std::stoll(seed) + 1) % 1000), "--only",
                                    "evaluation.finite", BrokenPlugin("nan_from_some_contexts")}), folder.Path());
  EXPECT_NE(Lines(other.out)[0], lines[0]) << "another seed, other contexts";
}

void Keep(const TempFolder& folder, const std::string& name, const std::string& text) {
  std::ofstream(folder / name, std::ios::binary) << text;
}

// --json says what the text says, by the schema in docs/; so does --list --json.
TEST(ValidateCommand, JsonFollowsItsSchemaAndSaysWhatTheTextSays) {
  TempFolder folder;
  const std::vector<std::string> args = ValidateArgs({"--level", "10", "--seed", "5", BrokenPlugin("nameless")});
  const ProcessRun text = RunHost(args, folder.Path());
  std::vector<std::string> withJson = args;
  withJson.push_back("--json");
  const ProcessRun run = RunHost(withJson, folder.Path());
  EXPECT_EQ(run.status, 1);
  Keep(folder, "report.json", run.out);
  EXPECT_EQ(SchemaErrors(folder, VALIDATE_JSON_SCHEMA, "report.json"), "") << run.out;
  const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << run.out;
  EXPECT_EQ(report["seed"], 5);
  EXPECT_EQ(report["result"], "FAIL");
  EXPECT_EQ(report["counts"]["FAIL"], 1);
  const std::vector<std::string> lines = Lines(text.out);
  ASSERT_EQ(report["checks"].size(), CheckRegistry::All().size());
  for (std::size_t i = 0; i < report["checks"].size(); ++i) {
    const nlohmann::json& c = report["checks"][i];
    const std::string detail = c["detail"];
    EXPECT_EQ(lines[i], c["outcome"].get<std::string>() + "  " +
                            c["id"].get<std::string>() + (detail.empty() ? "" : ": " + detail));
  }

  const ProcessRun list = RunHost(ValidateArgs({"--list", "--json"}), folder.Path());
  EXPECT_EQ(list.status, 0);
  Keep(folder, "list.json", list.out);
  EXPECT_EQ(SchemaErrors(folder, VALIDATE_JSON_SCHEMA, "list.json"), "") << list.out;
  const nlohmann::json registry = nlohmann::json::parse(list.out, nullptr, false);
  ASSERT_EQ(registry["checks"].size(), CheckRegistry::All().size());
  for (std::size_t i = 0; i < CheckRegistry::All().size(); ++i) {
    EXPECT_EQ(registry["checks"][i]["id"], CheckRegistry::All()[i].id);
    EXPECT_EQ(registry["checks"][i]["timeout_seconds"], CheckRegistry::All()[i].timeoutSeconds);
  }
}

// --junit writes a file a CI system reads: a test case a check, the failure with its text.
TEST(ValidateCommand, JunitFileHasACaseForEveryCheckTaken) {
  TempFolder folder;
  const ProcessRun run = RunHost(ValidateArgs({"--junit", "validate.xml", BrokenPlugin("nameless")}), folder.Path());
  EXPECT_EQ(run.status, 1) << run.err;
  std::ifstream in(folder / "validate.xml", std::ios::binary);
  const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t cases = 0;
  for (std::size_t at = 0; (at = xml.find("<testcase ", at)) != std::string::npos; ++at) ++cases;
  EXPECT_EQ(cases, TakenAt(5)) << xml;
  EXPECT_NE(xml.find("<testcase classname=\"class\" name=\"class.fields.valid\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<failure message=\"class 0: expected a name; came &quot;&quot;\"/>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("failures=\"1\" errors=\"0\" skipped=\"0\""), std::string::npos) << xml;
  const ProcessRun parse = RunProgram({PYTHON3_PATH, "-c", "import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])",
                                       (folder / "validate.xml").string()},
                                      folder.Path());
  EXPECT_EQ(parse.status, 0) << parse.err;
}

// A check that passes slowly warns; --werror makes that a failure; with twice its timeout it is
// slow no more. The fixture is slow for the check's own timeout (4 s): over 2 s, well under 4.
TEST(ValidateCommand, ASlowCheckWarnsAndWerrorFailsIt) {
  TempFolder folder;
  const std::vector<std::string> slow = {"validate", "--only", "library.description.stable",
                                         BrokenPlugin("slow_description")};
  for (const bool werror : {false, true}) {
    std::vector<std::string> args = slow;
    if (werror) args.push_back("--werror");
    const ProcessRun run = RunHost(args, folder.Path());
    EXPECT_EQ(run.status, werror ? 1 : 0) << run.out;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    const std::string end = " of its 4 s";
    EXPECT_EQ(lines[0].rfind("WARN  library.description.stable: passed, but took ", 0), 0u) << run.out;
    EXPECT_EQ(lines[0].substr(lines[0].size() - std::min(lines[0].size(), end.size())), end) << run.out;
    EXPECT_EQ(lines[3], werror ? "RESULT: FAIL (0 failed, 0 crashed, 0 timed out, 0 passed, 0 skipped, 1 warned)"
                               : "RESULT: PASS (0 passed, 0 skipped, 1 warned)");
  }
  std::vector<std::string> longer = slow;
  longer.insert(longer.begin() + 1, {"--timeout-factor", "2", "--werror"});
  const ProcessRun run = RunHost(longer, folder.Path());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(Lines(run.out)[0], "PASS  library.description.stable") << run.out;
}

// Checks run at once give the report of checks run one by one, line for line.
TEST(ValidateCommand, JobsAtOnceGiveTheSameReport) {
  TempFolder folder;
  const std::string plugin = BrokenPlugin("nan_from_some_contexts");
  const ProcessRun one = RunHost(ValidateArgs({"--level", "10", "--seed", "9", plugin}), folder.Path());
  const ProcessRun six = RunHost(ValidateArgs({"--level", "10", "--seed", "9", "-j", "6", plugin}), folder.Path());
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(six.status, 1);
  EXPECT_EQ(six.out, one.out);
  EXPECT_EQ(RunHost(ValidateArgs({"--in-process", "-j", "2"}), folder.Path()).status, 2);
}

// A library that crashes in whatever call is made still gets a full report.
TEST(ValidateCommand, ALibraryThatCrashesInEveryCallGetsAFullReport) {
  TempFolder folder;
  const ProcessRun run = RunHost(ValidateArgs({"--level", "10", BrokenPlugin("crashes_in_every_call")}), folder.Path());
  EXPECT_EQ(run.status, 1) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), CheckRegistry::All().size() + 3) << run.out;
  for (std::size_t i = 0; i < CheckRegistry::All().size(); ++i) {
    EXPECT_EQ(lines[i].rfind("CRASH  " + std::string(CheckRegistry::All()[i].id) +
                                 ": crashed in DllMain or an export, while loading", 0), 0u) << lines[i];
    EXPECT_NE(lines[i].find(" (signal 6, Aborted)"), std::string::npos) << lines[i];
  }
  EXPECT_EQ(lines.back(), "RESULT: FAIL (0 failed, " + std::to_string(CheckRegistry::All().size()) +
                              " crashed, 0 timed out, 0 passed, 0 skipped)");
}

TEST(ValidateCommand, ListShowsEveryCheckWithItsLevel) {
  TempFolder folder;
  const ProcessRun run = RunHost(ValidateArgs({"--list"}), folder.Path());
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), CheckRegistry::All().size() + 1) << run.out;
  for (std::size_t i = 0; i < CheckRegistry::All().size(); ++i) {
    const Check& c = CheckRegistry::All()[i];
    std::istringstream line(lines[i + 1]);
    std::string id;
    int level = 0;
    line >> id >> level;
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(level, c.level);
    EXPECT_NE(lines[i + 1].find(c.description), std::string::npos);
  }
}
}  // namespace
