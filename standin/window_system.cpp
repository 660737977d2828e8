/*
 * Holds a table of windows keyed by handle, and carries messages between them without a real
 * window system. Create copies a description into the table and lists the new window with its
 * parent; Destroy takes out a window with its children. Send calls a window's procedure at once,
 * Post queues a message, and PumpMessages empties the queue before it delivers paints that
 * Invalidate asked for. Window procedures may call back into this object, so code that calls one
 * must not rely on a pointer into the table afterwards.
 */
#include "standin/window_system.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "standin/make_room.h"

namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char comes first because tolower is undefined for negative values other
  // than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

WindowSystem& WindowSystem::Instance() {
  static WindowSystem instance;
  return instance;
}

// These classes start without a procedure, so a message to a window made from one gives 0 unless
// the window has a dialog procedure. An atom listed here must have a case in PredefinedClass, as
// its result is dereferenced unchecked.
WindowSystem::WindowSystem() {
  for (std::uint16_t atom : {std::uint16_t{0x0080}, std::uint16_t{0x0082}})
    RegisterClass(*PredefinedClass(atom), nullptr);
  RegisterClass(DIALOG_CLASS, nullptr);
}

// Registering a name again, in whatever case, replaces the entry. Windows made before keep the
// spelling and procedure that Create copied.
void WindowSystem::RegisterClass(const std::string& name, WNDPROC proc) {
  classes[Lower(name)] = Class{name, proc};
}

std::optional<std::string> WindowSystem::FindClass(std::string_view name) const {
  auto it = classes.find(Lower(name));
  if (it == classes.end()) return std::nullopt;
  return it->second.name;
}

// An unregistered name gives no value, which equals no string, so the answer is false.
bool WindowSystem::IsOfClass(HWND window, std::string_view className) const {
  auto it = windows.find(Key(window));
  return it != windows.end() && FindClass(className) == it->second.className;
}

std::optional<std::string> WindowSystem::PredefinedClass(std::uint16_t atom) {
  switch (atom) {
    case 0x0080:
      return "Button";
    case 0x0082:
      return "Static";
    default:
      return std::nullopt;
  }
}

Window* WindowSystem::Lookup(HWND window) {
  auto it = windows.find(Key(window));
  return it == windows.end() ? nullptr : &it->second;
}

const Window* WindowSystem::Lookup(HWND window) const {
  auto it = windows.find(Key(window));
  return it == windows.end() ? nullptr : &it->second;
}

// Gives null for an unregistered class or an unknown parent. The window stores the registered
// spelling, so asking for "BUTTON" gives a window of class "Button".
HWND WindowSystem::Create(const WindowDesc& desc, DLGPROC dialogProc) {
  auto cls = classes.find(Lower(desc.className));
  if (cls == classes.end()) return nullptr;
  if (desc.parent && !Lookup(desc.parent)) return nullptr;
  Window w;
  static_cast<WindowDesc&>(w) = desc;
  w.className = cls->second.name;
  w.handle = reinterpret_cast<HWND>(nextHandle++);
  w.dialogProc = dialogProc;
  w.windowProc = cls->second.proc;
  const HWND handle = w.handle;
  // A window is made and listed by its parent, or not made.
  std::vector<HWND>* siblings = desc.parent ? &Lookup(desc.parent)->children : nullptr;
  // Room has to be made before the window enters the table: if the push_back below had to allocate
  // and failed, the table would hold a window its parent does not list. The siblings pointer is
  // used across the emplace, so inserting must not move existing entries.
  if (siblings) MakeRoomForOne(*siblings);
  windows.emplace(Key(handle), std::move(w));
  if (siblings) siblings->push_back(handle);
  return handle;
}

bool WindowSystem::Destroy(HWND window) {
  Window* w = Lookup(window);
  if (!w) return false;
  // Taken, not copied: destroying allocates nothing, so it cannot fail.
  const std::vector<HWND> children = std::move(w->children);
  // The children go first, while this window is still in the table. Each finds its parent's list
  // already emptied, so the loop runs over a list that nothing changes.
  for (HWND child : children) Destroy(child);
  if (Window* parent = Lookup(w->parent)) {
    std::erase(parent->children, window);
  }
  if (focus == window) focus = nullptr;
  windows.erase(Key(window));
  return true;
}

// Gives a copy, so it does not follow later changes to the window.
std::optional<Window> WindowSystem::Find(HWND window) const {
  const Window* w = Lookup(window);
  if (!w) return std::nullopt;
  return *w;
}

// Returns the previous value; 0 can also mean that the window is unknown.
LONG_PTR WindowSystem::SetUserData(HWND window, LONG_PTR value) {
  Window* w = Lookup(window);
  if (!w) return 0;
  return std::exchange(w->userData, value);
}

LONG_PTR WindowSystem::UserData(HWND window) const {
  const Window* w = Lookup(window);
  return w ? w->userData : 0;
}

bool WindowSystem::SetText(HWND window, std::string text) {
  Window* w = Lookup(window);
  if (!w) return false;
  w->text = std::move(text);
  return true;
}

void WindowSystem::SetBaseUnits(HWND window, int x, int y) {
  if (Window* w = Lookup(window)) {
    w->baseUnitX = x;
    w->baseUnitY = y;
  }
}

// Looks at direct children only, in creation order, so the first of several with the same id wins.
// The lookup is unchecked because Create and Destroy keep the lists and the table in step.
HWND WindowSystem::Child(HWND parent, int id) const {
  const Window* w = Lookup(parent);
  if (!w) return nullptr;
  for (HWND child : w->children) {
    if (Lookup(child)->id == id) return child;
  }
  return nullptr;
}

std::vector<HWND> WindowSystem::TabOrder(HWND dialog) const {
  std::vector<HWND> order;
  if (const Window* w = Lookup(dialog)) {
    for (HWND child : w->children) {
      if (Lookup(child)->style & WS_TABSTOP) order.push_back(child);
    }
  }
  return order;
}

// Wraps at both ends: with three stops, next from index 2 is 3 % 3 = 0, and previous from 0 is (0
// + 3 - 1) % 3 = 2. Adding n first keeps the unsigned index from going below zero. A control that
// is no tab stop, null included, gives the first or last stop.
HWND WindowSystem::NextTabStop(HWND dialog, HWND control, bool previous) const {
  const std::vector<HWND> order = TabOrder(dialog);
  if (order.empty()) return nullptr;
  auto it = std::find(order.begin(), order.end(), control);
  if (it == order.end()) return previous ? order.back() : order.front();
  const std::size_t i = static_cast<std::size_t>(it - order.begin());
  const std::size_t n = order.size();
  return order[previous ? (i + n - 1) % n : (i + 1) % n];
}

bool WindowSystem::Invalidate(HWND window, bool erase) {
  Window* w = Lookup(window);
  if (!w) return false;
  w->paintPending = true;
  // Invalidations before a paint merge into one, and a request to erase is not undone by a later
  // one without it.
  w->eraseAsked = w->eraseAsked || erase;
  return true;
}

bool WindowSystem::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Lookup(window)) return false;
  queue.push_back(Posted{window, message, wParam, lParam});
  return true;
}

// A dialog procedure takes the place of the class procedure. A message posted to a window
// destroyed since then ends here with 0.
LRESULT WindowSystem::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const Window* w = Lookup(window);
  if (!w) return 0;
  // Copied out first: the procedure may create or destroy windows, this one too.
  if (DLGPROC proc = w->dialogProc) return proc(window, message, wParam, lParam);
  if (WNDPROC proc = w->windowProc) return proc(window, message, wParam, lParam);
  return 0;
}

// Paints one window per call, so messages posted during a paint go before the next paint. It must
// return right after Send, since the procedure may have changed the table being walked.
bool WindowSystem::DeliverOnePaint() {
  for (auto& [key, w] : windows) {
    if (!w.paintPending) continue;
    // Validated before the paint runs, so an invalidation during the paint asks for another.
    w.paintPending = false;
    w.lastPaintErased = std::exchange(w.eraseAsked, false);
    ++w.paintCount;
    Send(w.handle, WM_PAINT, 0, 0);
    return true;
  }
  return false;
}

// Returns once the queue is empty and no paint is pending, so a procedure that invalidates on
// every paint keeps it running.
int WindowSystem::PumpMessages() {
  int delivered = 0;
  for (;;) {
    if (!queue.empty()) {
      // Copied and removed before it is sent, so a procedure that pumps messages itself does not
      // get the same one twice.
      const Posted m = queue.front();
      queue.pop_front();
      Send(m.window, m.message, m.wParam, m.lParam);
    } else if (!DeliverOnePaint()) {
      return delivered;
    }
    ++delivered;
  }
}
