/*
 * Writes a bash script that completes lumatide-host, by walking the CLI11 command tree. Walk goes
 * through the commands depth first and grows two texts: the case arms that turn typed words into a
 * command's name, and the arms from CommandCase that say what to offer inside that command.
 * BashCompletion sets both into a fixed script, the first ahead of the second, since the second
 * selects on the name the first has found. Commands, options and their words are fixed when the
 * script is written; only file names are looked up while completing.
 */
#include "app/cli/bash_completion.h"

#include "app/cli/command_line.h"
#include "app/cli/option_def.h"

namespace lumatide_host {

namespace {
// What an option's or argument's value is, by the name its help gives it: a scene file, another
// file, a command's name (help COMMAND), or none of these.
enum class Value { SCENE, FILE, COMMAND, OTHER };
// A positional is judged by its own name, an option by the type name its help shows. --scene
// counts as a scene whatever its type name is.
Value ValueOf(const CLI::Option& option) {
  const std::string type = option.get_positional() ? option.get_name() : option.get_type_name();
  if (type == "SCENE" || option.get_name() == "--scene") return Value::SCENE;
  if (type == "FILE" || type == "PATH" || type == "PATTERN" || type == "PLUGIN") return Value::FILE;
  return type == "COMMAND" ? Value::COMMAND : Value::OTHER;
}

// Short names first, parted by single blanks: "-o --out". Alternatives relies on that blank.
std::string Names(const CLI::Option& option) {
  std::string names;
  for (const std::string& s : option.get_snames()) names += (names.empty() ? "-" : " -") + s;
  for (const std::string& l : option.get_lnames()) names += (names.empty() ? "--" : " --") + l;
  return names;
}

// Turns "-o --out" into "-o|--out", the form in which a bash case arm lists its patterns.
std::string Alternatives(std::string names) {
  for (char& c : names) c = c == ' ' ? '|' : c;
  return names;
}

// What to offer inside one command: its options, and after an option that takes a value, the
// value (a scene or other file name, one of the option's words, or nothing to guess). A flag
// takes no value: after it come options again.
std::string CommandCase(CLI::App& app) {
  // scenes, files and values collect option names joined by "|", one case arm for each kind;
  // choices holds finished arms, and words the plain list of all option names.
  std::string scenes, files, values, words, positional, choices;
  for (CLI::Option* o : app.get_options({})) {
    const Value value = ValueOf(*o);
    if (o->get_positional()) {
      // With several positionals the last one decides. A kind that is neither command nor scene is
      // completed as a file.
      positional = value == Value::COMMAND ? "words" : value == Value::SCENE ? "scenes" : "files";
      continue;
    }
    words += (words.empty() ? "" : " ") + Names(*o);
    // A flag is offered as an option but gets no arm, so the word after it is completed as if the
    // flag were not there.
    if (o->get_expected_max() == 0) continue;
    std::string offered;
    for (const std::string& w : option_binding::CompletionWords(*o)) {
      offered += (offered.empty() ? "" : " ") + w;
    }
    // Each option with its own words needs an arm of its own, since the words differ from option
    // to option.
    if (!offered.empty()) {
      choices += "        " + Alternatives(Names(*o)) + ") _lumatide_host_words \"" + offered +
                 "\"; return ;;\n";
      continue;
    }
    std::string& list = value == Value::SCENE ? scenes : value == Value::FILE ? files : values;
    list += (list.empty() ? "" : "|") + Alternatives(Names(*o));
  }
  std::string subcommands;
  for (const CLI::App* sub : app.get_subcommands({})) {
    subcommands += (subcommands.empty() ? "" : " ") + sub->get_name();
  }
  // help COMMAND: the commands are its words.
  if (positional == "words") {
    // Climbs to the root, the one app without a parent, and offers the commands directly under it.
    // They go into subcommands, which the script already completes from.
    for (const CLI::App* top = app.get_parent(); top; top = top->get_parent()) {
      if (top->get_parent()) continue;
      for (const CLI::App* sub : top->get_subcommands({})) {
        subcommands += (subcommands.empty() ? "" : " ") + sub->get_name();
      }
    }
  }
  // The arm is keyed by the command's full name. For the top this is "", which is also the
  // script's starting value of command.
  std::string out = "    \"" + CommandName(app) + "\")\n      case \"$prev\" in\n";
  // Empty lists are left out because a case arm without a pattern is a syntax error in bash.
  if (!scenes.empty()) out += "        " + scenes + ") _lumatide_host_scenes; return ;;\n";
  if (!files.empty()) out += "        " + files + ") _lumatide_host_files; return ;;\n";
  out += choices;
  // For values that cannot be guessed, such as a number, the script returns with no offers instead
  // of going on to options or files.
  if (!values.empty()) out += "        " + values + ") return ;;\n";
  out += "      esac\n      options=\"" + words + "\" subcommands=\"" + subcommands + "\" rest=\"" +
         positional + "\" ;;\n";
  return out;
}

// Each arm maps the command so far plus one word to the next command: "/scene" gives "scene", then
// "scene/save" gives "scene save". A word that matches no arm leaves the command as it is, which
// is how options are passed over.
void Walk(CLI::App& app, std::string& steps, std::string& cases) {
  cases += CommandCase(app);
  for (CLI::App* sub : app.get_subcommands({})) {
    steps += "      \"" + CommandName(app) + "/" + sub->get_name() + "\") command=\"" +
             CommandName(*sub) + "\" ;;\n";
    Walk(*sub, steps, cases);
  }
}
}  // namespace

std::string BashCompletion(CommandLine& cli) {
  std::string steps, cases;
  Walk(cli.Top(), steps, cases);
  // The script's word loop stops short of the word at the cursor. For "lumatide-host scene sa" it
  // reads only "scene", and "sa" is then completed from the subcommands of scene.
  return "# bash completion for lumatide-host, made from its command-line definitions.\n"
         "# It needs nothing but bash itself.\n"
         "_lumatide_host_files() {\n"
         "  compopt -o filenames 2>/dev/null\n"
         "  mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
         "}\n"
         "# Scene files, and the folders they may be in.\n"
         "_lumatide_host_scenes() {\n"
         "  compopt -o filenames 2>/dev/null\n"
         "  mapfile -t COMPREPLY < <(compgen -d -- \"$cur\"; compgen -f -X '!*.lts' -- \"$cur\")\n"
         "}\n"
         "# One of an option's words. bash replaces only what follows the last \"=\" of the word\n"
         "# (COMP_WORDBREAKS): high=checker is offered as checker once high= is typed.\n"
         "_lumatide_host_words() {\n"
         "  mapfile -t COMPREPLY < <(compgen -W \"$1\" -- \"$cur\")\n"
         "  if [[ $cur == *=* && $COMP_WORDBREAKS == *=* ]]; then\n"
         "    COMPREPLY=(\"${COMPREPLY[@]#\"${cur%=*}=\"}\")\n"
         "  fi\n"
         "}\n"
         "_lumatide_host() {\n"
         "  # The words up to the cursor as the user typed them, split at blanks alone (bash's own\n"
         "  # words also split at \"=\").\n"
         "  local line=\"${COMP_LINE:0:COMP_POINT}\" words\n"
         "  read -ra words <<< \"$line\"\n"
         "  [[ $line == *[[:blank:]] || ${#words[@]} -eq 0 ]] && words+=(\"\")\n"
         "  local n=${#words[@]}\n"
         "  local cur=\"${words[n - 1]}\" prev=\"\"\n"
         "  ((n > 1)) && prev=\"${words[n - 2]}\"\n"
         "  local command=\"\" options=\"\" subcommands=\"\" rest=\"\" i\n"
         "  COMPREPLY=()\n"
         "  # The command so far: the words that name one, in order.\n"
         "  for ((i = 1; i < n - 1; i++)); do\n"
         "    case \"$command/${words[i]}\" in\n" +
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
         "  elif [[ $rest == scenes ]]; then\n"
         "    _lumatide_host_scenes\n"
         "  fi\n"
         "}\n"
         "complete -F _lumatide_host lumatide-host\n";
}

}  // namespace lumatide_host
