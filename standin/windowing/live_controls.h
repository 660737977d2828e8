#pragma once
// The custom controls alive in the process, so that the host can tell its own interfaces from
// foreign pointers, find a control by its window, and notice when a page released a control
// while the control was still sending it a gesture's messages.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/winapi.h"

namespace standin {

template <typename Control>
class LiveControls {
 public:
  // Returns the control's serial number, unique for the life of the process.
  std::uint64_t Add(Control* c) {
    live.push_back(c);
    return nextSerial++;
  }
  void Remove(Control* c) { std::erase(live, c); }

  // The control behind an interface pointer, if it is one of ours and alive.
  template <typename Interface>
  Control* Lookup(Interface* iface) const {
    for (Control* c : live) {
      if (static_cast<Interface*>(c) == iface) return c;
    }
    return nullptr;
  }
  // Whether c is still the same live control, even if its memory was reused.
  bool Alive(const Control* c, std::uint64_t serial) const {
    for (const Control* x : live) {
      if (x == c) return x->Serial() == serial;
    }
    return false;
  }
  // The control most recently bound to window.
  Control* NewestFor(HWND window) const {
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
      if ((*it)->Window() == window) return *it;
    }
    return nullptr;
  }
  long Count() const { return static_cast<long>(live.size()); }

 private:
  std::vector<Control*> live;
  std::uint64_t nextSerial = 1;
};

}  // namespace standin
