/*
 * Asks the system for a message and trims its line end, full stop and spaces. If the call fails
 * the length is 0, and code 5 reads "error 5".
 */
#include "standin/base/system_message.h"

namespace standin {

std::string SystemMessage(DWORD code) {
  char text[256] = "";
  // No arguments are passed, so insert sequences such as %1 have to be left as they stand.
  const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, text, sizeof text, nullptr);
  std::string message(text, n);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == '.' || message.back() == ' ')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(code) : message;
}

}  // namespace standin
