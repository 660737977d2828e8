#pragma once
// The help a command prints: its purpose in one line, usage, the commands under it by task,
// its options by group (output, texture, time, performance), examples, and notes.
#include <CLI/CLI.hpp>

#include <string>
#include <utility>
#include <vector>

class CommandLine;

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
