#pragma once
// A command of lumatide-host: its help, its options on the command line, and its run.
#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace lumatide_host {

// What --help, 'help COMMAND' and the manual page say of a command, besides its options.
struct CommandHelp {
  struct Example {
    const char* what;  // what the line does, as a comment above it
    const char* line;  // the command line after "lumatide-host "
  };
  const char* purpose;  // one line: what the command is for
  const char* task;     // the heading the top-level help lists it under
  std::vector<Example> examples;
  const char* notes = "";  // what a user may want to know after the options
};

class Command {
 public:
  virtual ~Command() = default;

  virtual const CommandHelp& Help() const = 0;
  // Adds the command's options and arguments to its part of the command line.
  virtual void Define(CLI::App& app) = 0;
  // After a successful parse: a usage error that concerns more than one option (or a missing
  // argument), as one line, or "" when there is none.
  virtual std::string Check() const { return ""; }
  // Does the work: 0 done, 1 a runtime failure, 2 a usage error found only now.
  virtual int Run() = 0;
};

}  // namespace lumatide_host
