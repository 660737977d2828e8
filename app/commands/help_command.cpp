/*
 * Prints the help page of the command whose words are given. Check looks the words up in the whole
 * command line, and Run repeats the lookup without a test, so it must run only after Check has
 * returned an empty string.
 */
#include "app/commands/help_command.h"

#include <cstdio>

#include "app/cli/command_line.h"
#include "app/cli/value_rule.h"

namespace lumatide_host {

const CommandHelp& HelpCommand::Help() const {
  static const CommandHelp HELP{
      "Print the help of lumatide-host, or of one of its commands.",
      "Describe",
      {{"what render does and every option it takes", "help render"},
       {"the same for saving scenes", "help scene save"}},
      "'lumatide-host COMMAND --help' (or -h) prints the same."};
  return HELP;
}

void HelpCommand::Define(CLI::App& app) {
  app.add_option("COMMAND", topic, "the command to tell about");
}

std::string HelpCommand::Check() const {
  if (cli.Find(topic)) return "";
  std::string words;
  // The words are joined by single spaces: "scene" and "foo" are reported as "scene foo".
  for (const std::string& w : topic) words += (words.empty() ? "" : " ") + w;
  return "unknown command " + Quoted(words) + " (see 'lumatide-host help')";
}

int HelpCommand::Run() {
  std::fputs(HelpPage(cli, *cli.Find(topic)).c_str(), stdout);
  return 0;
}

}  // namespace lumatide_host
