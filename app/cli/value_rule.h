#pragma once
// How an option's text becomes its value: what the option expects, in the words its error
// gives, and the parse. Every value error reads the same way:
//   --width: expected a whole number from 1 to 16384, got "abc"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/values.h"

namespace lumatide_host {

// Where a value went wrong, when a part of it is at fault rather than the whole: the part, and
// what that part should have been.
struct Mismatch {
  std::string expected;
  std::string got;
  std::string hint;  // what the user likely meant: "did you mean bump?"
};

template <class T>
struct ValueRule {
  std::string expected;  // "a whole number from 1 to 16384"
  // False when text is no value of the rule; mismatch may then narrow the fault to a part.
  std::function<bool(const std::string& text, T& value, Mismatch& mismatch)> parse;
  // Every value, where the rule takes a few words: what the shell's completion offers.
  std::vector<std::string> words = {};
};

// The user's text as they typed it, in double quotes, with control characters shown escaped
// (\x1b) so that an error line stays one harmless line.
std::string Quoted(const std::string& text);

// The one line of a value error, without the program's name: option, expected, got.
std::string ValueError(const std::string& option, const std::string& expected,
                       const std::string& text, const Mismatch& mismatch = {});

// A decimal whole number from min to max.
ValueRule<int> WholeNumber(int min, int max);
// Any text that is not empty, described as what (e.g. "a file name").
ValueRule<std::string> AnyText(const char* what);

}  // namespace lumatide_host
