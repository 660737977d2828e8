#pragma once
// A command's options: "--name VALUE" or "--name=VALUE" for options with a value, "--name"
// for flags. Handlers run in the order the arguments come.
#include <functional>
#include <string>
#include <vector>

class OptionParser {
 public:
  // Takes the option's value; false and a one-line error when the value is no good.
  using ValueHandler = std::function<bool(const std::string& value, std::string& error)>;

  void Value(const char* name, ValueHandler handler);
  void Flag(const char* name, std::function<void()> handler);

  // Stops at "--help" (HelpAsked) or at the first unknown option, missing value, stray
  // argument or refused value, which gives false and a one-line error naming it.
  bool Parse(int argc, char** argv, std::string& error);
  bool HelpAsked() const { return helpAsked; }

 private:
  struct Option {
    std::string name;
    ValueHandler onValue;          // options with a value
    std::function<void()> onFlag;  // flags
  };
  const Option* Find(const std::string& name) const;

  std::vector<Option> options;
  bool helpAsked = false;
};
