/*
 * Lays out the help page as plain text from the help records of CommandLine and the options CLI11
 * holds. HelpPage joins purpose, usage, commands, options, examples and notes in that order; Entry
 * and Wrapped do the columns and line breaks. A section after the usage begins with its own blank
 * line and is left out whole when it has nothing to show, so no gaps arise. The functions outside
 * the unnamed namespace are declared in command_line.h, so a change to them can reach beyond this
 * page.
 */
#include <algorithm>
#include <string_view>

#include "app/cli/command_line.h"
#include "app/cli/option_def.h"
#include "app/output/exr_writer.h"

namespace lumatide_host {

namespace {
constexpr std::size_t PAGE_WIDTH = 80;
constexpr std::size_t NAME_COLUMN = 26;  // where an option's help starts

// text in lines of at most PAGE_WIDTH, each after indent spaces; the first line after first
// instead.
std::string Wrapped(const std::string& text, std::size_t indent, const std::string& first = "") {
  // line is the line being built, and empty says that it holds only its indent or first so far,
  // whatever its length.
  std::string out, line = first;
  std::size_t start = 0;
  bool empty = true;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    start = end + 1;
    // Runs of blanks give empty words, which are skipped, so they shrink to one blank.
    if (word.empty()) continue;
    // A line of 75 characters takes a word of 4 (75 + 1 + 4 = 80), while one of 5 moves to the
    // next line. The test of empty puts a word too long for any line on a line by itself, instead
    // of breaking before it to no effect.
    if (!empty && line.size() + 1 + word.size() > PAGE_WIDTH) {
      out += line + "\n";
      line = std::string(indent, ' ');
      empty = true;
    }
    line += (empty ? "" : " ") + word;
    empty = false;
  }
  return out + line + "\n";
}

// One entry of a list: name in the first column, text wrapped beside it.
std::string Entry(const std::string& name, const std::string& text, std::size_t column) {
  std::string head = "  " + name;
  // Keeps at least two blanks between name and text. With column 26 a name of 22 characters still
  // shares its line (2 + 22 + 1 = 25); one of 23 gets a line to itself, with the text below.
  if (head.size() + 1 >= column) return head + "\n" + Wrapped(text, column, std::string(column, ' '));
  head.resize(column, ' ');
  return Wrapped(text, column, head);
}

std::string Usage(const CLI::App& app) {
  std::string out;
  // The seven blanks are as wide as "Usage: ", so further lines align with the first.
  for (const std::string& line : UsageLines(app)) out += (out.empty() ? "Usage: " : "       ") + line + "\n";
  return out;
}

std::string Options(const CLI::App& app) {
  std::string out;
  for (const auto& [title, options] : OptionsByGroup(app)) {
    out += "\n" + title + ":\n";
    for (const CLI::Option* o : options) out += Entry(OptionName(*o), OptionText(*o), NAME_COLUMN);
  }
  return out;
}

std::string Commands(const CommandLine& cli, const CLI::App& app) {
  std::vector<std::pair<std::string, std::vector<const CLI::App*>>> tasks;
  for (const CLI::App* command : cli.Commands()) {
    // The commands under app, by the task they serve, in the order they were added.
    bool under = false;
    // Looks at all ancestors, not just the parent, so the top-level page also lists the commands
    // inside groups.
    for (const CLI::App* p = command->get_parent(); p; p = p->get_parent()) under |= p == &app;
    if (!under) continue;
    const std::string task = cli.HelpOf(*command).task;
    // A searched list rather than a map, which would sort the tasks by name instead of keeping
    // them in the order first met.
    auto it = std::find_if(tasks.begin(), tasks.end(), [&](const auto& t) { return t.first == task; });
    if (it == tasks.end()) it = tasks.insert(tasks.end(), {task, {}});
    it->second.push_back(command);
  }
  std::string out;
  const std::string prefix = CommandName(app);
  for (const auto& [task, commands] : tasks) {
    out += "\n" + (app.get_parent() ? std::string("Commands") : task) + ":\n";
    for (const CLI::App* c : commands) {
      std::string name = CommandName(*c);
      // Drops the group's name and the blank after it: on the page of scene, "scene save" is shown
      // as "save".
      if (!prefix.empty()) name = name.substr(prefix.size() + 1);
      out += Entry(name, cli.HelpOf(*c).purpose, 16);
    }
  }
  return out;
}
}  // namespace

std::string OptionName(const CLI::Option& option) {
  std::string name;
  const auto& shorts = option.get_snames();
  // Four blanks are as wide as "-o, ", so the long names line up.
  name = shorts.empty() ? "    " : "-" + shorts.front() + ", ";
  // Takes the first long name without a test, so an option passed here must have one.
  name += "--" + option.get_lnames().front();
  // A flag has type size 0 and is shown without a value name.
  if (option.get_type_size_max() > 0) name += " " + option.get_type_name();
  return name;
}

std::string OptionText(const CLI::Option& option) {
  std::string text = option.get_description();
  if (!option.get_default_str().empty()) text += " (default: " + option.get_default_str() + ")";
  return text;
}

// Three forms: the top has three fixed lines, a group asks for a command, and a command names its
// positionals ahead of [OPTIONS].
std::vector<std::string> UsageLines(const CLI::App& app) {
  const std::string name = "lumatide-host" + (app.get_parent() ? " " + CommandName(app) : "");
  if (!app.get_parent()) return {name + " COMMAND [OPTIONS]", name + " help COMMAND", name + " --version"};
  if (!app.get_subcommands({}).empty()) return {name + " COMMAND [OPTIONS]"};
  std::string usage = name;
  for (const CLI::Option* p : app.get_options([](const CLI::Option* o) { return o->get_positional(); })) {
    // Many may be none; one that may be left out says so in its help text ("[SCENE]").
    const bool many = p->get_items_expected_max() > 1;
    const std::string& text = p->get_option_text();
    usage += many ? " [" + p->get_name() + "...]" : " " + (text.empty() ? p->get_name() : text);
  }
  return {usage + " [OPTIONS]"};
}

std::vector<std::pair<std::string, std::vector<const CLI::Option*>>> OptionsByGroup(const CLI::App& app) {
  std::vector<std::string> groups;
  // The loop takes in every group only as long as PERFORMANCE is the last of OptionGroup and the
  // values run from 0 without gaps.
  for (int g = 0; g <= static_cast<int>(OptionGroup::PERFORMANCE); ++g) {
    groups.push_back(GroupTitle(static_cast<OptionGroup>(g)));
  }
  std::vector<std::pair<std::string, std::vector<const CLI::Option*>>> out;
  // Adds a group only if it has options, so no heading stands alone. Positionals are left out, as
  // the usage line shows them.
  auto list = [&](const std::string& title, auto wanted) {
    const auto options = app.get_options([&](const CLI::Option* o) {
      return o->nonpositional() && wanted(o->get_group());
    });
    if (!options.empty()) out.push_back({title, options});
  };
  for (const std::string& group : groups) {
    list(group, [&](const std::string& g) { return g == group; });
  }
  // Collects whatever has a group title not in the list, so an option with an unlisted group still
  // appears in the help.
  list(app.get_parent() ? "Help" : "Options", [&](const std::string& g) {
    return std::find(groups.begin(), groups.end(), g) == groups.end();
  });
  return out;
}

std::string HelpPage(const CommandLine& cli, const CLI::App& app) {
  const CommandHelp& help = cli.HelpOf(app);
  std::string page = Wrapped(help.purpose, 0) + "\n" + Usage(app);
  page += Commands(cli, app);
  page += Options(app);
  if (!help.examples.empty()) {
    page += "\nExamples:\n";
    for (const CommandHelp::Example& e : help.examples) {
      // An example that writes OpenEXR would fail where this build writes none.
      if (!WritesExr() && std::string_view(e.line).find(".exr") != std::string_view::npos) continue;
      page += "  # " + std::string(e.what) + "\n  lumatide-host " + e.line + "\n";
    }
  }
  // Tests the first character: notes is "" by default and must not be null.
  if (*help.notes) page += "\n" + Wrapped(help.notes, 0);
  return page;
}

}  // namespace lumatide_host
