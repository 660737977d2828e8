#include "app/cli/manual_page.h"

#include "app/cli/command_line.h"
#include "app/cli/exit_status.h"
#include "app/loading/plugin_location.h"

namespace lumatide_host {

namespace {
// Text as roff shows it: backslashes and dashes escaped, no line starting with a control
// character.
std::string Roff(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

std::string Examples(const CommandHelp& help) {
  std::string out = ".PP\n.I Examples\n";
  for (const CommandHelp::Example& e : help.examples) {
    out += ".PP\n" + Roff(e.what) + ":\n.RS\n.EX\nlumatide\\-host " + Roff(e.line) + "\n.EE\n.RE\n";
  }
  return out;
}

std::string Options(const CLI::App& app) {
  std::string out;
  for (const auto& [title, options] : OptionsByGroup(app)) {
    out += ".PP\n.I " + Roff(title) + "\n";
    for (const CLI::Option* o : options) {
      std::string name = OptionName(*o);
      name = name.substr(name.find_first_not_of(' '));
      out += ".TP\n.B " + Roff(name) + "\n" + Roff(OptionText(*o)) + "\n";
    }
  }
  return out;
}

std::string Section(const CommandLine& cli, const CLI::App& app) {
  const CommandHelp& help = cli.HelpOf(app);
  std::string out = ".SS " + Roff(UsageLines(app).front()) + "\n" + Roff(help.purpose) + "\n";
  out += Options(app);
  if (!help.examples.empty()) out += Examples(help);
  if (*help.notes) out += ".PP\n" + Roff(help.notes) + "\n";
  return out;
}
}  // namespace

std::string ManualPage(const CommandLine& cli) {
  const CLI::App& top = cli.Root();
  const CommandHelp& help = cli.HelpOf(top);
  std::string page = ".TH LUMATIDE\\-HOST 1 \"\" \"lumatide\\-host " LUMATIDE_VERSION
                     "\" \"User Commands\"\n"
                     ".SH NAME\nlumatide\\-host \\- " + Roff(help.purpose) + "\n.SH SYNOPSIS\n";
  for (const std::string& line : UsageLines(top)) page += ".B " + Roff(line) + "\n.br\n";
  page += ".SH DESCRIPTION\nCommands, by task:\n";
  std::string task;
  for (const CLI::App* c : cli.Commands()) {
    const CommandHelp& h = cli.HelpOf(*c);
    if (h.task != task) page += ".PP\n.I " + Roff(task = h.task) + "\n";
    page += ".TP\n.B " + Roff(CommandName(*c)) + "\n" + Roff(h.purpose) + "\n";
  }
  page += Options(top) + Examples(help) + ".SH COMMANDS\n";
  for (const CLI::App* c : cli.Commands()) page += Section(cli, *c);
  page += std::string(".SH ENVIRONMENT\n.TP\n.B ") + PLUGIN_VARIABLE +
          "\nThe plug-in library to load when no \\-\\-plugin is given.\n"
          ".SH FILES\n.TP\n.I ../lib/lumatide/lumatide.DLT\n"
          "The installed plug-in, from the folder of the program; looked for after "
          + PLUGIN_VARIABLE + ".\n.TP\n.I lumatide.DLT\n"
          "beside the program, as the build leaves it; looked for last.\n"
          ".SH EXIT STATUS\n" + Roff(help.notes) + "\n";
  return page;
}

}  // namespace lumatide_host
