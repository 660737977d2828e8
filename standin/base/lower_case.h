#pragma once
// Text in lower case, byte by byte in the C locale: for names compared without regard to case
// (window classes, options' words, file name endings).
#include <cctype>
#include <string>
#include <string_view>

namespace standin {

inline std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace standin
