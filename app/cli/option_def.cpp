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

CLI::Option* AddValueOption(CLI::App& command, const OptionInfo& info, const std::string& shownDefault,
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
  return option;
}
}  // namespace option_binding

CLI::Option* Bind(CLI::App& command, const FlagDef& def, bool& target) {
  target = false;
  return command.add_flag(option_binding::Names(def.info), target, def.info.help)
      ->group(GroupTitle(def.info.group))
      ->disable_flag_override();
}

}  // namespace lumatide_host
