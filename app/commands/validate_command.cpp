/*
 * Runs the registered checks against one or more plug-in libraries and turns the outcome into
 * printed lines, JSON, a JUnit file and an exit status. Check refuses bad ids, skips without a
 * reason and impossible combinations before Run starts. Run settles the libraries and the seed,
 * makes sure that each library loads, then hands the selection to RunChecks, which reports each
 * line back through a callback. The same code also serves as the child process of a single check,
 * where it leaves out the load test and the JUnit file and ends at once.
 */
#include "app/commands/validate_command.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "app/cli/exit_status.h"
#include "app/loading/plugin_location.h"
#include "app/options/options.h"
#include "app/validate/check_child.h"
#include "app/validate/check_registry.h"
#include "app/validate/check_report.h"
#include "app/validate/plugin_call.h"
#include "standin/base/printable_text.h"
#include "standin/files/replacing_file.h"
#include "standin/objects/class_registry.h"

namespace lumatide_host {

const CommandHelp& ValidateCommand::Help() const {
  static const CommandHelp HELP{
      "Check that texture plug-in libraries behave as this host expects.",
      "Describe",
      {{"check the plug-in this program finds, at the default level", "validate"},
       {"check another plug-in with every check, six at a time", "validate --level 10 -j 6 ./other.DLT"},
       {"what is checked", "validate --list"},
       {"repeat a run's random choices", "validate --seed 1234"},
       {"for a CI system", "validate --level 10 --werror --junit validate.xml"},
       {"leave one check out, saying why", "validate --skip library.reload=\"unloading is not supported\""}},
      "Each check has a stable id and a level; a run takes those of its level and below and "
      "runs each in a child process of its own, and prints one line per check: PASS, FAIL with "
      "what was expected and what came, SKIP with why, WARN for a check that passed slowly, "
      "CRASH or TIMEOUT with the plug-in call it happened in; then the level, the seed and a "
      "last line RESULT: PASS or RESULT: FAIL. Exit status: 0 all passed, 1 a check failed "
      "(or, with --werror, warned), 2 a usage error or a library that could not be loaded."};
  return HELP;
}

void ValidateCommand::Define(CLI::App& app) {
  app.add_option("PLUGIN", paths, "the plug-in libraries to check; without any, the one info describes");
  Bind(app, options::LIST, list);
  Bind(app, options::REPORT_JSON, json);
  Bind(app, options::IN_PROCESS, selection.inProcess);
  Bind(app, options::LEVEL, selection.level);
  Bind(app, options::SEED, seed);
  Bind(app, options::JOBS, selection.jobs);
  Bind(app, options::TIMEOUT_FACTOR, timeoutFactor);
  Bind(app, options::WERROR, werror);
  Bind(app, options::JUNIT, junit);
  BindEach(app, options::ONLY, selection.only);
  BindEach(app, options::SKIP, skips);
}

// Returns the first problem found, named by its option, or an empty string.
std::string ValidateCommand::Check() const {
  for (const std::string& id : selection.only) {
    if (!CheckRegistry::Find(id)) return "--only: no check \"" + standin::Printable(id) + "\" (see validate --list)";
  }
  for (const std::string& skip : skips) {
    const std::size_t equals = skip.find('=');
    // Both a missing = and one at the very end are refused: library.reload and library.reload=
    // each lack the reason.
    if (equals == std::string::npos || equals + 1 == skip.size()) {
      return "--skip: expected ID=REASON, got \"" + standin::Printable(skip) + "\": a skip says why";
    }
    const std::string id = skip.substr(0, equals);
    if (!CheckRegistry::Find(id)) return "--skip: no check \"" + standin::Printable(id) + "\" (see validate --list)";
  }
  if (selection.inProcess && selection.jobs > 1) return "--jobs: checks run at once only each in a child, not with --in-process";
  std::string error;
  // Tested now so that an unwritable report path is known before a long run instead of after it.
  if (!junit.empty() && !standin::ReplacingFile::Check(junit, error)) return "--junit: " + error;
  return "";
}

int ValidateCommand::Run() {
  // Relies on Check having found an = in every entry. The split is at the first one, so a reason
  // may itself contain =. If an id is given twice, the later reason replaces the earlier.
  for (const std::string& skip : skips) {
    const std::size_t equals = skip.find('=');
    selection.skipped[skip.substr(0, equals)] = skip.substr(equals + 1);
  }
  // Listing needs no library, so it returns before one is looked for.
  if (list) {
    if (json) {
      std::fputs(CheckReport::ListJson().c_str(), stdout);
    } else {
      CheckReport::PrintList(stdout);
    }
    return 0;
  }
  std::vector<std::string> libraries = paths;
  std::string error;
  // With no library named, the default one is loaded just to learn its path. The registry ends
  // with this block, and the checks open the library again by that path.
  if (libraries.empty()) {
    standin::ClassRegistry registry;
    PluginPlace place;
    if (!LoadPlugin(registry, "", place, error)) return Fail("validate", EXIT_USAGE, error);
    libraries.push_back(place.path);
  }
  // The 0 is a placeholder for the seed, which is set next.
  CheckInput input{libraries, 0, timeoutFactor};
  if (seed >= 0) {
    input.seed = static_cast<std::uint64_t>(seed);
  } else {
    std::random_device device;
    // The remainder by 2^31 keeps the drawn seed within 0 to INT_MAX, so a seed printed by a run
    // fits the int that --seed fills and can be given back to repeat it.
    input.seed = device() % (static_cast<unsigned>(INT_MAX) + 1u);  // one --seed takes
  }
  // A file that is no plug-in library at all is a wrong argument, not a failed check. It is
  // opened in a child like any check, so that a library that crashes or hangs while it loads
  // gets its report rather than take the validator down.
  // A check's child ends as soon as its result is out: what the plug-in left for the end of
  // the process (a leak, a handler at exit) is no outcome of the check. Its libraries were
  // found loadable already.
  const bool child = selection.inProcess && PluginCall::RecordFromEnvironment();
  // The type needs its namespace here, because inside this class Check means the member function.
  // The id must be one the registry knows, since the result is used directly.
  const lumatide_host::Check& loads = *CheckRegistry::Find("library.load.immediate");
  for (const std::string& path : child ? std::vector<std::string>{} : libraries) {
    CheckInput one = input;
    // Each library is tried by itself, so that an error belongs to one file.
    one.paths = {path};
    const CheckResult loaded = selection.inProcess ? loads.run(one) : RunInChild(ThisProgram(), loads, one);
    // Only a plain failure stops the run here. A crash or a timeout goes on to RunChecks, to be
    // reported there as a result.
    if (loaded.outcome == Outcome::FAIL) {
      const std::string prefix = "did not load: ";
      const std::string& why = loaded.detail;
      // The check's own prefix is cut off when the text starts with it, leaving only the reason
      // for the usage error.
      return Fail("validate", EXIT_USAGE, why.rfind(prefix, 0) == 0 ? why.substr(prefix.size()) : why);
    }
  }
  const CheckRunResult run = RunChecks(input, selection, [this](const CheckLine& line) {
    // With JSON the lines are held back, as the whole report is printed at the end. Otherwise each
    // line is flushed at once, so progress shows even when stdout is a pipe.
    if (json) return;
    CheckReport::PrintLine(stdout, line);
    std::fflush(stdout);
  });
  if (json) {
    std::fputs(CheckReport::Json(run, werror).c_str(), stdout);
  } else {
    CheckReport::PrintResult(stdout, run, werror);
  }
  // Passed takes werror into account, so a run with nothing but warnings gives 1 with --werror and
  // 0 without.
  const int status = run.Passed(werror) ? 0 : 1;
  if (child) {
    // _Exit runs no exit handlers and flushes no streams, so without this the buffered output
    // would be lost.
    std::fflush(stdout);
    std::_Exit(status);
  }
  if (!junit.empty()) {
    standin::ReplacingFile file(junit);
    const std::string xml = CheckReport::Junit(run);
    // Commit comes last and only after a complete write. Write has no error argument, so when
    // error is still empty the message is taken from the file object.
    if (!file.Open(error) || !file.Write(xml.data(), xml.size()) || !file.Commit(error)) {
      return Fail("validate", EXIT_RUNTIME, "--junit: " + (error.empty() ? file.Error() : error));
    }
  }
  return status;
}

}  // namespace lumatide_host
