#pragma once
// lumatide-host's command line: every command with its options, parsed by CLI11, and the
// one-line usage errors, help and version that parsing may end in.
#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/command.h"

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

  CommandLine();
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

 private:
  struct Entry {
    const CLI::App* app;
    const CommandHelp* help;
    std::unique_ptr<Command> command;  // none for a group
  };
  CLI::App& AddGroup(CLI::App& parent, const char* name, const CommandHelp& help);
  void AddCommand(CLI::App& parent, const char* name, std::unique_ptr<Command> command);
  const Entry* EntryOf(const CLI::App* app) const;
  // The usage error of a parse that CLI11 refused, or of words it left over.
  std::string Describe(const CLI::Error& error) const;
  std::string Leftover(const CLI::App& app) const;
  // The deepest command named on the command line.
  const CLI::App& Selected() const;

  CLI::App root;
  std::vector<Entry> entries;
  std::unique_ptr<Command> version;
  bool versionAsked = false;
};
