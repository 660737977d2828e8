/*
 * Builds the tree of commands on CLI11 and turns one parse into an Outcome. An Entry ties each
 * CLI11 node to its help and, for a command, to the Command object. The nodes let unknown words
 * through as extras, so that Parse can look at them itself and suggest near names; what CLI11
 * still refuses is reworded by Describe. Commands, and the version command, have to be in place
 * before Parse. The Outcome's command pointer is owned here, so it is good only while the
 * CommandLine lives.
 */
#include "app/cli/command_line.h"

#include <algorithm>

#include "app/cli/exit_status.h"
#include "app/cli/nearest_name.h"
#include "app/cli/value_rule.h"
#include "app/output/output_path.h"
#include "standin/base/printable_text.h"

namespace lumatide_host {

namespace {
// The first word of CLI11's message, up to its colon: the option it concerns.
std::string OptionIn(const std::string& message) {
  // Without a colon find gives npos, and the whole message comes back.
  return message.substr(0, message.find(':'));
}

std::vector<std::string> SubcommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* sub : app.get_subcommands({})) names.push_back(sub->get_name());
  return names;
}

// Only long names are collected, so a mistyped option is never answered with a short one.
std::vector<std::string> OptionNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  }
  return names;
}

// "unknown command "rendr": did you mean render? (see ...)", the hint left out when none is near.
std::string WithHint(const std::string& what, const std::string& hint, const std::string& see) {
  return what + (hint.empty() ? "" : ": " + hint) + " (see " + see + ")";
}

// A picture's name where no argument belongs was meant as the output file.
bool LooksLikeAnOutputFile(const std::string& word) {
  const std::string ending = ExtensionOf(word);
  return ending == ".png" || ending == ".exr";
}
}  // namespace

// Recurses up to the root, which adds nothing: for save under scene, the parent gives "scene" and
// the result is "scene save".
std::string CommandName(const CLI::App& app) {
  if (!app.get_parent()) return "";
  const std::string above = CommandName(*app.get_parent());
  return above.empty() ? app.get_name() : above + " " + app.get_name();
}

// Keeps a reference to top and a pointer to it in the first entry, so the caller's help must
// outlive this object.
CommandLine::CommandLine(const CommandHelp& top) : root(top.purpose, "lumatide-host"), top(top) {
  root.set_help_flag("-h,--help", "print this help");
  root.allow_extras();
  // One command a run: so that 'help scene' asks about scene rather than running it.
  root.require_subcommand(0, 1);
  // Without the override ban CLI11 would accept --version=false; now it raises an error that
  // Describe words.
  root.add_flag("--version", versionAsked, "print this program's version and the plug-in's")
      ->disable_flag_override();
  entries.push_back({&root, &top, nullptr});
}

void CommandLine::SetVersion(std::unique_ptr<Command> command) { version = std::move(command); }

void CommandLine::NotInThisBuild(const char* name, const char* why) { absent.emplace_back(name, why); }

CLI::App& CommandLine::AddGroup(CLI::App& parent, const char* name, const CommandHelp& help) {
  CLI::App* app = parent.add_subcommand(name, help.purpose);
  app->allow_extras()->require_subcommand(0, 1);
  // Only the address of help is stored; it must stay valid as long as the command line does.
  entries.push_back({app, &help, nullptr});
  return *app;
}

void CommandLine::AddCommand(CLI::App& parent, const char* name, std::unique_ptr<Command> command) {
  CLI::App& app = AddGroup(parent, name, command->Help());
  command->Define(app);
  // The last entry is still the one AddGroup made, as Define is given only the CLI11 node. Moving
  // the pointer leaves the Command where it is, so a help reference into it stays valid.
  entries.back().command = std::move(command);
}

const CommandLine::Entry* CommandLine::EntryOf(const CLI::App* app) const {
  for (const Entry& e : entries) {
    if (e.app == app) return &e;
  }
  return nullptr;
}

const CommandHelp& CommandLine::HelpOf(const CLI::App& app) const {
  const Entry* entry = EntryOf(&app);
  return entry ? *entry->help : top;
}

// Goes down one level for each word and stops with null at the first that fits no subcommand. An
// empty list gives the root.
const CLI::App* CommandLine::Find(const std::vector<std::string>& words) const {
  const CLI::App* app = &root;
  for (const std::string& word : words) {
    const auto subcommands = app->get_subcommands([&word](const CLI::App* sub) {
      return sub->get_name() == word;
    });
    if (subcommands.empty()) return nullptr;
    app = subcommands.front();
  }
  return app;
}

std::vector<const CLI::App*> CommandLine::Commands() const {
  std::vector<const CLI::App*> commands;
  for (const Entry& e : entries) {
    if (e.command) commands.push_back(e.app);
  }
  return commands;
}

// Follows the parsed subcommand level by level until none is left. It also serves usageError after
// a parse that threw, naming the command reached by then.
const CLI::App& CommandLine::Selected() const {
  const CLI::App* app = &root;
  for (;;) {
    const std::vector<const CLI::App*> chosen = app->get_subcommands({});
    const auto parsed = std::find_if(chosen.begin(), chosen.end(),
                                     [](const CLI::App* sub) { return sub->parsed(); });
    if (parsed == chosen.end()) return *app;
    app = *parsed;
  }
}

std::string CommandLine::Describe(const CLI::Error& error) const {
  const std::string message = error.what();
  if (dynamic_cast<const CLI::ValidationError*>(&error)) return message;
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
    const std::string option = OptionIn(message);
    // CLI11 may name the flag without dashes here: "version was given a disallowed flag override"
    // becomes "--version takes no value".
    if (message.find("flag override") != std::string::npos) {
      return (option.rfind('-', 0) == 0 ? "" : "--") + message.substr(0, message.find(' ')) +
             " takes no value";
    }
    // Other mismatches start with the option and a colon: "--out: 1 required FILE missing" becomes
    // "--out needs a value".
    return option + " needs a value";
  }
  return message;
}

// Reports the first leftover word only, and returns "" when there is none.
std::string CommandLine::Leftover(const CLI::App& app) const {
  const std::vector<std::string> left = app.remaining();
  if (left.empty()) return "";
  const std::string& word = left.front();
  const std::string see = &app == &root ? "'lumatide-host help'"
                                        : "'lumatide-host help " + CommandName(app) + "'";
  if (&app == &root && word.rfind('-', 0) != 0) {
    // Looked up before any suggestion is made, so a command left out of this build gets its reason
    // and not the name of a similar one.
    for (const auto& [name, why] : absent) {
      if (word == name) return "'" + name + "' is not in this build: " + why;
    }
    return WithHint("unknown command " + Quoted(word), DidYouMean(NearestName(word, SubcommandNames(app))),
                    see);
  }
  // A lone "-" is treated as an argument. An option is cut at "=", so "--widht=5" is compared and
  // reported as "--widht".
  if (word.rfind('-', 0) == 0 && word.size() > 1) {
    const std::string option = word.substr(0, word.find('='));
    return WithHint("unknown option " + Quoted(option),
                    DidYouMean(NearestName(option, OptionNames(app))), see);
  }
  std::string hint = DidYouMean(NearestName(word, SubcommandNames(app)));
  // The hint is given only where the command really has -o and no subcommand name was near.
  if (hint.empty() && LooksLikeAnOutputFile(word) && app.get_option_no_throw("-o")) {
    hint = DidYouMean("-o " + standin::Printable(word));
  }
  return WithHint("unexpected argument " + Quoted(word), hint, see);
}

CommandLine::Outcome CommandLine::Parse(const std::vector<std::string>& args) {
  // No arguments at all is a usage error, but one answered with the full help page, on stderr.
  if (args.empty()) return {nullptr, EXIT_USAGE, "", HelpPage(*this, root)};
  // CLI11's parse of a vector takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  auto usageError = [this](const std::string& line) {
    const CLI::App& app = Selected();
    const std::string who = &app == &root ? "lumatide-host: "
                                          : "lumatide-host " + CommandName(app) + ": ";
    return Outcome{nullptr, EXIT_USAGE, "", who + standin::Printable(line) + "\n"};
  };
  // CallForHelp derives from CLI::Error, so it has to be caught first; otherwise a request for
  // help would be reported as a usage error.
  try {
    root.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return {nullptr, 0, HelpPage(*this, Selected()), ""};
  } catch (const CLI::Error& error) {
    return usageError(Describe(error));
  }
  // Any level may hold leftover words, so each is asked in turn, from the selected command up to
  // the root.
  for (const CLI::App* app = &Selected();; app = app->get_parent()) {
    if (const std::string left = Leftover(*app); !left.empty()) return usageError(left);
    if (app == &root) break;
  }
  // Comes after the leftovers, so a stray word beside --version is still an error, and before the
  // check for a missing command, which --version alone would fail.
  if (versionAsked) return {version.get(), 0, "", ""};
  const CLI::App& selected = Selected();
  const Entry* entry = EntryOf(&selected);
  if (&selected == &root) return usageError("no command given (see 'lumatide-host help')");
  // A group has no Command; the error lists what may follow, joined as "save or load".
  if (!entry->command) {
    std::string names;
    for (const CLI::App* sub : selected.get_subcommands({})) {
      names += (names.empty() ? "" : " or ") + sub->get_name();
    }
    return usageError("expected a command after '" + CommandName(selected) + "': " + names);
  }
  if (const std::string problem = entry->command->Check(); !problem.empty()) {
    return usageError(problem);
  }
  return {entry->command.get(), 0, "", ""};
}

}  // namespace lumatide_host
