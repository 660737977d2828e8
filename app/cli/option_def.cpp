#include "app/cli/option_def.h"

namespace lumatide_host {

const char* GroupTitle(OptionGroup group) {
  switch (group) {
    case OptionGroup::OUTPUT:
      return "Output";
    case OptionGroup::TEXTURE:
      return "Texture";
    case OptionGroup::TIME:
      return "Time";
    case OptionGroup::PERFORMANCE:
      return "Performance";
  }
  return "Options";
}

namespace option_binding {
std::string Names(const OptionInfo& info) {
  std::string names = info.longName;
  if (info.shortName) names = std::string("-") + info.shortName + "," + names;
  return names;
}

namespace {
// The option keeps its words in the name of a validator that checks nothing, "words: a b c":
// CLI11 keeps no other data of ours with an option. (A validator's description would join the
// option's type name.)
const std::string WORDS = "words: ";
}  // namespace

CLI::Option* AddValueOption(CLI::App& command, const OptionInfo& info, const std::string& shownDefault,
                            const std::vector<std::string>& words,
                            std::function<void(const std::string&)> take) {
  CLI::Option* option = command.add_option_function<std::vector<std::string>>(
      Names(info),
      [take = std::move(take)](const std::vector<std::string>& values) {
        for (const std::string& v : values) take(v);
      },
      info.help);
  option->type_name(info.valueName)
      ->group(GroupTitle(info.group))
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  if (!shownDefault.empty()) option->default_str(shownDefault);
  std::string list;
  for (const std::string& w : words) list += (list.empty() ? "" : " ") + w;
  option->check(CLI::Validator([](std::string&) { return std::string(); }, "", WORDS + list));
  return option;
}

std::vector<std::string> CompletionWords(CLI::Option& option) {
  std::vector<std::string> words;
  for (int i = 0;; ++i) {
    CLI::Validator* v = nullptr;
    try {
      v = option.get_validator(i);
    } catch (const CLI::OptionNotFound&) {
      return words;
    }
    const std::string& name = v->get_name();
    if (name.rfind(WORDS, 0) != 0) continue;
    const std::string list = name.substr(WORDS.size());
    for (std::size_t at = 0; at < list.size();) {
      std::size_t end = list.find(' ', at);
      if (end == std::string::npos) end = list.size();
      words.push_back(list.substr(at, end - at));
      at = end + 1;
    }
    return words;
  }
}
}  // namespace option_binding

CLI::Option* Bind(CLI::App& command, const FlagDef& def, bool& target) {
  target = false;
  return command.add_flag(option_binding::Names(def.info), target, def.info.help)
      ->group(GroupTitle(def.info.group))
      ->disable_flag_override();
}

}  // namespace lumatide_host
