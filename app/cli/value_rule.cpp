#include "app/cli/value_rule.h"

#include "app/cli/number_text.h"
#include "standin/base/printable_text.h"

namespace lumatide_host {

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return standin::Printable(quoted) + "\"";
}

std::string ValueError(const std::string& option, const std::string& expected,
                       const std::string& text, const Mismatch& mismatch) {
  std::string line = option + ": expected " +
                     (mismatch.expected.empty() ? expected : mismatch.expected) + ", got ";
  if (mismatch.got.empty() || mismatch.got == text) {
    line += Quoted(text);
  } else {
    line += Quoted(mismatch.got) + " in " + Quoted(text);
  }
  return mismatch.hint.empty() ? line : line + " (" + mismatch.hint + ")";
}

ValueRule<int> WholeNumber(int min, int max) {
  return {"a whole number from " + std::to_string(min) + " to " + std::to_string(max),
          [min, max](const std::string& text, int& value, Mismatch&) {
            std::int64_t n = 0;
            if (!ParseInteger(text, min, max, n)) return false;
            value = static_cast<int>(n);
            return true;
          }};
}

ValueRule<std::string> AnyText(const char* what) {
  return {what, [](const std::string& text, std::string& value, Mismatch&) {
            if (text.empty()) return false;
            value = text;
            return true;
          }};
}

}  // namespace lumatide_host
