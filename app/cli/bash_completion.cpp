#include "app/cli/bash_completion.h"

#include "app/cli/command_line.h"

namespace lumatide_host {

namespace {
// Options and arguments whose value is a file, by the name their help gives the value.
bool TakesFile(const CLI::Option& option) {
  const std::string type = option.get_positional() ? option.get_name() : option.get_type_name();
  return type == "FILE" || type == "PATH" || type == "PATTERN";
}

std::string Names(const CLI::Option& option) {
  std::string names;
  for (const std::string& s : option.get_snames()) names += (names.empty() ? "-" : " -") + s;
  for (const std::string& l : option.get_lnames()) names += (names.empty() ? "--" : " --") + l;
  return names;
}

std::string Alternatives(std::string names) {
  for (char& c : names) c = c == ' ' ? '|' : c;
  return names;
}

// What to offer inside one command: its options, and after an option that takes a value, the
// value (a file name, or nothing to guess).
std::string CommandCase(const CLI::App& app) {
  std::string files, values, words, positional;
  for (const CLI::Option* o : app.get_options({})) {
    if (o->get_positional()) {
      positional = TakesFile(*o) ? "files" : "words";
      continue;
    }
    words += (words.empty() ? "" : " ") + Names(*o);
    if (o->get_type_size_max() == 0) continue;
    std::string& list = TakesFile(*o) ? files : values;
    list += (list.empty() ? "" : "|") + Alternatives(Names(*o));
  }
  std::string subcommands;
  for (const CLI::App* sub : app.get_subcommands({})) {
    subcommands += (subcommands.empty() ? "" : " ") + sub->get_name();
  }
  // help COMMAND: the commands are its words.
  if (positional == "words") {
    for (const CLI::App* top = app.get_parent(); top; top = top->get_parent()) {
      if (top->get_parent()) continue;
      for (const CLI::App* sub : top->get_subcommands({})) {
        subcommands += (subcommands.empty() ? "" : " ") + sub->get_name();
      }
    }
  }
  std::string out = "    \"" + CommandName(app) + "\")\n      case \"$prev\" in\n";
  if (!files.empty()) out += "        " + files + ") _lumatide_host_files; return ;;\n";
  if (!values.empty()) out += "        " + values + ") return ;;\n";
  out += "      esac\n      options=\"" + words + "\" subcommands=\"" + subcommands + "\" rest=\"" +
         positional + "\" ;;\n";
  return out;
}

void Walk(const CLI::App& app, std::string& steps, std::string& cases) {
  cases += CommandCase(app);
  for (const CLI::App* sub : app.get_subcommands({})) {
    steps += "      \"" + CommandName(app) + "/" + sub->get_name() + "\") command=\"" +
             CommandName(*sub) + "\" ;;\n";
    Walk(*sub, steps, cases);
  }
}
}  // namespace

std::string BashCompletion(const CommandLine& cli) {
  std::string steps, cases;
  Walk(cli.Root(), steps, cases);
  return "# bash completion for lumatide-host, made from its command-line definitions.\n"
         "# It needs nothing but bash itself.\n"
         "_lumatide_host_files() {\n"
         "  compopt -o filenames 2>/dev/null\n"
         "  mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
         "}\n"
         "_lumatide_host() {\n"
         "  local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD - 1]}\"\n"
         "  local command=\"\" options=\"\" subcommands=\"\" rest=\"\" i\n"
         "  COMPREPLY=()\n"
         "  # The command so far: the words that name one, in order.\n"
         "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "    case \"$command/${COMP_WORDS[i]}\" in\n" +
         steps +
         "    esac\n"
         "  done\n"
         "  case \"$command\" in\n" +
         cases +
         "  esac\n"
         "  if [[ $cur == -* ]]; then\n"
         "    mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n"
         "  elif [[ -n $subcommands ]]; then\n"
         "    mapfile -t COMPREPLY < <(compgen -W \"$subcommands\" -- \"$cur\")\n"
         "  elif [[ $rest == files ]]; then\n"
         "    _lumatide_host_files\n"
         "  fi\n"
         "}\n"
         "complete -F _lumatide_host lumatide-host\n";
}

}  // namespace lumatide_host
