/*
 * Matches arguments against the registered options and calls each handler as soon as its option is
 * read. Handlers that ran before a failing argument are not undone. Options must be registered
 * before Parse.
 */
#include "app/option_parser.h"

void OptionParser::Value(const char* name, ValueHandler handler) {
  options.push_back({name, std::move(handler), nullptr});
}

void OptionParser::Flag(const char* name, std::function<void()> handler) {
  options.push_back({name, nullptr, std::move(handler)});
}

// With a name registered twice, the first one wins. The pointer holds until another option is
// added.
const OptionParser::Option* OptionParser::Find(const std::string& name) const {
  for (const Option& o : options) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

bool OptionParser::Parse(int argc, char** argv, std::string& error) {
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      helpAsked = true;
      return true;
    }
    if (arg.rfind("--", 0) != 0) {
      error = "unexpected argument '" + arg + "'";
      return false;
    }
    const auto equals = arg.find('=');
    // Without '=' equals is npos, and substr then takes the whole argument.
    const std::string name = arg.substr(0, equals);
    const Option* option = Find(name);
    if (!option) {
      error = "unknown option '" + name + "' (see --help)";
      return false;
    }
    if (option->onFlag) {
      if (equals != std::string::npos) {
        error = name + " takes no value";
        return false;
      }
      option->onFlag();
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < argc) {
      // The next argument is taken as it stands, even if it begins with dashes: after an option
      // with a value, "--help" is that value.
      value = argv[++i];
    } else {
      error = name + " needs a value";
      return false;
    }
    std::string why;
    if (!option->onValue(value, why)) {
      error = name + ": " + why;
      return false;
    }
  }
  return true;
}
