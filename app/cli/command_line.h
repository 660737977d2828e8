#pragma once
// A command line of commands with their options, parsed by CLI11, and the one-line usage
// errors, help and version that parsing may end in. Which commands there are is the caller's
// to say (AllCommands, for lumatide-host).
#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/command.h"

namespace lumatide_host {

// The words that name app's command after the program's name: "scene save"; "" for the top.
std::string CommandName(const CLI::App& app);

class CommandLine {
 public:
  // What parsing came to: a command to run, or the text to print and the exit status.
  struct Outcome {
    Command* command = nullptr;
    int status = 0;
    std::string out;  // for stdout: help
    std::string err;  // for stderr: the one error line, or usage when no command was given
  };

  // top: the program's own help, shown for the command line as a whole.
  explicit CommandLine(const CommandHelp& top);
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // args: what follows the program's name. Parse once per CommandLine.
  Outcome Parse(const std::vector<std::string>& args);

  const CLI::App& Root() const { return root; }
  // The help of a command's part of the command line (or of a group such as scene, or the
  // top), as --help shows it.
  const CommandHelp& HelpOf(const CLI::App& app) const;
  // The part of the command line that words name ({"scene", "save"}); none if none does.
  const CLI::App* Find(const std::vector<std::string>& words) const;
  // Every command's part of the command line, in the order the top-level help lists them.
  std::vector<const CLI::App*> Commands() const;

  // A group of commands (such as scene) under parent, and a command under parent or a group;
  // the commands in the order the top-level help lists them.
  CLI::App& AddGroup(CLI::App& parent, const char* name, const CommandHelp& help);
  void AddCommand(CLI::App& parent, const char* name, std::unique_ptr<Command> command);
  CLI::App& Top() { return root; }
  // A command other builds have and this one does not, and why: asked for, it is named as
  // such rather than as an unknown command.
  void NotInThisBuild(const char* name, const char* why);
  // What --version runs.
  void SetVersion(std::unique_ptr<Command> command);

 private:
  struct Entry {
    const CLI::App* app;
    const CommandHelp* help;
    std::unique_ptr<Command> command;  // none for a group
  };
  const Entry* EntryOf(const CLI::App* app) const;
  // The usage error of a parse that CLI11 refused, or of words it left over.
  std::string Describe(const CLI::Error& error) const;
  std::string Leftover(const CLI::App& app) const;
  // The deepest command named on the command line.
  const CLI::App& Selected() const;

  CLI::App root;
  const CommandHelp& top;
  std::vector<Entry> entries;
  std::vector<std::pair<std::string, std::string>> absent;  // name, why
  std::unique_ptr<Command> version;
  bool versionAsked = false;
};

// The help a command prints (command_line_help.cpp): its purpose in one line, usage, the
// commands under it by task, its options by group (output, texture, time, performance),
// examples, and notes.
std::string HelpPage(const CommandLine& cli, const CLI::App& app);

// The pieces the help, the manual page and the shell completion share.
// app's usage lines, without "Usage: ": "lumatide-host render [OPTIONS]".
std::vector<std::string> UsageLines(const CLI::App& app);
// app's options (not its arguments) by group, in the order help shows them: Output, Texture,
// Time, Performance, then the rest under "Help" ("Options" at the top).
std::vector<std::pair<std::string, std::vector<const CLI::Option*>>> OptionsByGroup(const CLI::App& app);
// "-o, --out FILE" (four spaces in place of a missing short name), and the option's help with
// its default.
std::string OptionName(const CLI::Option& option);
std::string OptionText(const CLI::Option& option);

}  // namespace lumatide_host
