#pragma once
// A server-sent event stream as it arrives, in pieces of any size: each whole event's text
// (its lines, without the blank line that ends it), in order.
#include <cstddef>
#include <string>

class EventStreamSplitter {
 public:
  // Takes n more bytes and calls onEvent(text) for each event they complete.
  template <class OnEvent>
  void Feed(const char* data, std::size_t n, OnEvent&& onEvent) {
    pending.append(data, n);
    for (std::size_t end; (end = pending.find("\n\n")) != std::string::npos;) {
      const std::string event = pending.substr(0, end);
      pending.erase(0, end + 2);
      onEvent(event);
    }
  }

 private:
  std::string pending;
};
