#pragma once
// One option of lumatide-host, defined once: its names, its group in --help, the value it
// takes (rule with range, and default) and its help. Bind adds it to a command and ties it to
// the field that receives the value; --help, the manual page and the shell completion read it
// back from the command line it was added to.
#include <CLI/CLI.hpp>

#include <string>
#include <type_traits>
#include <vector>

#include "app/cli/value_rule.h"

namespace lumatide_host {

// The groups of --help, in the order they are shown.
enum class OptionGroup { OUTPUT, TEXTURE, TIME, PERFORMANCE };
const char* GroupTitle(OptionGroup group);

struct OptionInfo {
  const char* longName;   // "--width"
  char shortName;         // 'w', or 0 for none
  const char* valueName;  // "W" in help; unused by flags
  OptionGroup group;
  const char* help;  // one paragraph; help wraps it
};

template <class T>
struct OptionDef {
  OptionInfo info;
  ValueRule<T> rule;
  T defaultValue{};
  // How help shows the default: nullptr for the value itself, "" for no default.
  const char* defaultText = nullptr;
};

struct FlagDef {
  OptionInfo info;
};

namespace option_binding {
std::string Names(const OptionInfo& info);
// Adds a value option of the command: one value per occurrence.
// words: the values the shell's completion offers, where the option takes a few words.
CLI::Option* AddValueOption(CLI::App& command, const OptionInfo& info, const std::string& shownDefault,
                            const std::vector<std::string>& words,
                            std::function<void(const std::string&)> take);
// The words an option added by AddValueOption offers; none for any other option.
std::vector<std::string> CompletionWords(CLI::Option& option);

template <class T>
std::string ShownDefault(const OptionDef<T>& def) {
  if (def.defaultText) return def.defaultText;
  if constexpr (std::is_arithmetic_v<T>) {
    return std::to_string(def.defaultValue);
  } else if constexpr (std::is_convertible_v<T, std::string>) {
    return def.defaultValue;
  } else {
    return "";
  }
}

// The value of text by def's rule; a CLI::ValidationError with the one wording otherwise.
template <class T>
T Parse(const OptionDef<T>& def, const std::string& text) {
  T value{};
  Mismatch mismatch;
  if (!def.rule.parse(text, value, mismatch)) {
    throw CLI::ValidationError(ValueError(def.info.longName, def.rule.expected, text, mismatch));
  }
  return value;
}
}  // namespace option_binding

// The option sets target, which starts at the default; given more than once, every value is
// checked and the last one counts.
template <class T>
CLI::Option* Bind(CLI::App& command, const OptionDef<T>& def, T& target) {
  target = def.defaultValue;
  return option_binding::AddValueOption(
      command, def.info, option_binding::ShownDefault(def), def.rule.words,
      [&def, &target](const std::string& text) { target = option_binding::Parse(def, text); });
}

// A repeatable option: each occurrence adds its value to targets, in the order given.
template <class T>
CLI::Option* BindEach(CLI::App& command, const OptionDef<T>& def, std::vector<T>& targets) {
  return option_binding::AddValueOption(
      command, def.info, option_binding::ShownDefault(def), def.rule.words,
      [&def, &targets](const std::string& text) {
        targets.push_back(option_binding::Parse(def, text));
      });
}

// A flag: given, target is true; it takes no value.
CLI::Option* Bind(CLI::App& command, const FlagDef& def, bool& target);

}  // namespace lumatide_host
