#pragma once
// The help a command prints: its purpose in one line, usage, the commands under it by task,
// its options by group (output, texture, time, performance), examples, and notes.
#include <CLI/CLI.hpp>

#include <string>

class CommandLine;

std::string HelpPage(const CommandLine& cli, const CLI::App& app);
