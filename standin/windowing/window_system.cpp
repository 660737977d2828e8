#include "standin/windowing/window_system.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "standin/base/make_room.h"
#include "standin/base/lower_case.h"

namespace standin {

WindowSystem& WindowSystem::Instance() {
  static WindowSystem instance;
  return instance;
}

WindowSystem::WindowSystem() {
  RegisterClass(*PredefinedClass(0x0080), ButtonProc);
  RegisterClass(*PredefinedClass(0x0082), StaticProc);
  RegisterClass(DIALOG_CLASS, nullptr);
}

void WindowSystem::RegisterClass(const std::string& name, WNDPROC proc) {
  classes[LowerCase(name)] = Class{name, proc};
}

std::optional<std::string> WindowSystem::FindClass(std::string_view name) const {
  auto it = classes.find(LowerCase(name));
  if (it == classes.end()) return std::nullopt;
  return it->second.name;
}

bool WindowSystem::IsOfClass(HWND window, std::string_view className) const {
  const Window* w = Lookup(window);
  return w && FindClass(className) == w->className;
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
  return index.Find(Key(window));
}

const Window* WindowSystem::Lookup(HWND window) const {
  return index.Find(Key(window));
}

void WindowSystem::MarkPending(Window& w, bool pending) {
  if (w.paintPending == pending) return;
  w.paintPending = pending;
  for (Window* x = &w; x; x = Lookup(x->parent)) x->pendingInTree += pending ? 1 : -1;
}

HWND WindowSystem::Create(const WindowDesc& desc, DLGPROC dialogProc) {
  auto cls = classes.find(LowerCase(desc.className));
  if (cls == classes.end()) return nullptr;
  if (desc.parent && !Lookup(desc.parent)) return nullptr;
  Window w;
  static_cast<WindowDesc&>(w) = desc;
  w.className = cls->second.name;
  w.handle = reinterpret_cast<HWND>(nextHandle++);
  w.dialogProc = dialogProc;
  w.windowProc = cls->second.proc;
  // A window created visible has everything to paint, its background included.
  w.eraseAsked = (desc.style & WS_VISIBLE) != 0;
  const HWND handle = w.handle;
  // A window is made and listed by its parent, or not made.
  std::vector<HWND>* siblings = desc.parent ? &Lookup(desc.parent)->children : &topLevel;
  MakeRoomForOne(*siblings);
  Window& made = windows.emplace(Key(handle), std::move(w)).first->second;
  try {
    index.Add(Key(handle), &made);
  } catch (...) {
    windows.erase(Key(handle));
    throw;
  }
  siblings->push_back(handle);
  MarkPending(made, made.eraseAsked);
  return handle;
}

bool WindowSystem::Destroy(HWND window) {
  Window* w = Lookup(window);
  if (!w || w->destroying) return false;
  // A shown child goes from view first, and what it covered of its parent is erased at once.
  if (Window* parent = Lookup(w->parent); parent && (w->style & WS_VISIBLE)) {
    MarkPending(*parent, true);
    parent->eraseAsked = true;
    EraseNow(w->parent);
  }
  SendDestroy(window);
  Free(window);
  return true;
}

// WM_DESTROY to the window, then down its children, while all of them still exist. By index,
// not by a copy of the list: destroying allocates nothing, so it cannot fail.
void WindowSystem::SendDestroy(HWND window) {
  Window* w = Lookup(window);
  if (!w) return;
  w->destroying = true;
  Send(window, WM_DESTROY, 0, 0);
  for (std::size_t i = 0;; ++i) {
    const Window* now = Lookup(window);
    if (!now || i >= now->children.size()) return;
    SendDestroy(now->children[i]);
  }
}

// The children go first, each with its WM_NCDESTROY, then the window with its own.
void WindowSystem::Free(HWND window) {
  Window* w = Lookup(window);
  if (!w) return;
  // Taken, not copied, for the same reason.
  const std::vector<HWND> children = std::move(w->children);
  for (HWND child : children) Free(child);
  Send(window, WM_NCDESTROY, 0, 0);
  if (!(w = Lookup(window))) return;
  MarkPending(*w, false);
  if (Window* parent = Lookup(w->parent)) {
    std::erase(parent->children, window);
  } else {
    std::erase(topLevel, window);
  }
  if (focus == window) focus = nullptr;
  std::erase_if(queue, [&](const Posted& m) { return m.window == window; });
  index.Remove(Key(window));
  windows.erase(Key(window));
}

void WindowSystem::Show(HWND window) {
  Window* w = Lookup(window);
  if (!w || (w->style & WS_VISIBLE)) return;
  w->style |= WS_VISIBLE;
  Invalidate(window, true);
  EraseNow(window);
}

std::optional<Window> WindowSystem::Find(HWND window) const {
  const Window* w = Lookup(window);
  if (!w) return std::nullopt;
  return *w;
}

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

void WindowSystem::SetFont(HWND window, HFONT font) {
  if (Window* w = Lookup(window)) w->font = font;
}

bool WindowSystem::SetMessageResult(HWND window, LONG_PTR result) {
  Window* w = Lookup(window);
  if (!w || !w->dialogProc) return false;
  w->messageResult = result;
  return true;
}

LONG_PTR WindowSystem::MessageResult(HWND window) const {
  const Window* w = Lookup(window);
  return w && w->dialogProc ? w->messageResult : 0;
}

void WindowSystem::SetBaseUnits(HWND window, int x, int y) {
  if (Window* w = Lookup(window)) {
    w->baseUnitX = x;
    w->baseUnitY = y;
  }
}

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
  if (!window) {
    // Every window, each erased before this returns, as the platform does.
    for (auto& [key, w] : windows) {
      MarkPending(w, true);
      w.eraseAsked = true;
    }
    for (std::uintptr_t key = 0;;) {
      auto it = windows.lower_bound(key);
      while (it != windows.end() && it->second.parent) ++it;
      if (it == windows.end()) return true;
      key = it->first + 1;
      EraseTree(it->second.handle);
    }
  }
  Window* w = Lookup(window);
  if (!w) return false;
  MarkPending(*w, true);
  w->eraseAsked = w->eraseAsked || erase;
  // No window clips its children, so they lie in the invalidated area too.
  for (HWND child : w->children) Invalidate(child, true);
  return true;
}

bool WindowSystem::Validate(HWND window, bool children) {
  Window* w = Lookup(window);
  if (!w) return false;
  MarkPending(*w, false);
  w->eraseAsked = false;
  if (children) {
    for (HWND child : w->children) Validate(child, true);
  }
  return true;
}

void WindowSystem::EraseNow(HWND window) {
  Window* w = Lookup(window);
  if (!w || !w->eraseAsked) return;
  w->eraseAsked = false;
  Send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(window), 0);
}

// The device context is the window's handle: the stand-in draws nothing.
HDC WindowSystem::BeginPaint(HWND window, PAINTSTRUCT& paint) {
  paint = PAINTSTRUCT{};
  Window* w = Lookup(window);
  if (!w) return nullptr;
  const bool erase = w->eraseAsked;
  Validate(window, false);
  paint.hdc = reinterpret_cast<HDC>(window);
  if (erase) {
    paint.fErase = Send(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint.hdc), 0) == 0;
  }
  return paint.hdc;
}

bool WindowSystem::Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Lookup(window)) return false;
  queue.push_back(Posted{window, message, wParam, lParam});
  return true;
}

LRESULT WindowSystem::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Deliver(window, message, wParam, lParam, false);
}

LRESULT WindowSystem::Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              bool dispatched) {
  Window* w = Lookup(window);
  if (!w) return 0;
  if (tracing) {
    trace.push_back({window, message, wParam, lParam, depth, dispatched,
                     message == WM_SETTEXT && lParam ? reinterpret_cast<const char*>(lParam) : ""});
  }
  // Copied out first: the procedure may create or destroy windows, this one too.
  const DLGPROC dialogProc = w->dialogProc;
  const WNDPROC windowProc = w->windowProc;
  // Counted back however the procedure ends: running out of memory may end it.
  struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(++d) {}
    ~Nesting() { --depth; }
  } nesting(depth);
  LRESULT result = 0;
  if (dialogProc) {
    w->messageResult = 0;
    const INT_PTR handled = dialogProc(window, message, wParam, lParam);
    if (!handled) {
      result = Exists(window) ? DialogDefault(window, message, wParam, lParam) : 0;
    } else if (message == WM_INITDIALOG ||
               (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)) {
      result = handled;  // these messages take the procedure's own value
    } else {
      result = MessageResult(window);
    }
  } else if (windowProc) {
    result = windowProc(window, message, wParam, lParam);
  } else {
    result = DefaultProcedure(window, message, wParam, lParam);
  }
  return result;
}

// What the dialog does with a message its procedure did not handle.
LRESULT WindowSystem::DialogDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return 0;
    case WM_ERASEBKGND:
      // The dialog asks itself for its background brush.
      Send(window, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(window));
      return 1;
    case WM_GETFONT: {
      const Window* w = Lookup(window);
      return w ? reinterpret_cast<LRESULT>(w->font) : 0;
    }
    default:
      return DefaultProcedure(window, message, wParam, lParam);
  }
}

LRESULT WindowSystem::DefaultProcedure(HWND window, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT:
      return SetText(window, lParam ? reinterpret_cast<const char*>(lParam) : "") ? TRUE : FALSE;
    default:
      return 0;
  }
}

// The window, then its children in creation order, each erased if that was asked.
void WindowSystem::EraseTree(HWND window) {
  EraseNow(window);
  for (std::size_t i = 0;; ++i) {
    const Window* w = Lookup(window);
    if (!w || i >= w->children.size()) return;
    EraseTree(w->children[i]);
  }
}

// The first visible window under parent (every top-level window with none) that waits for
// painting: a window before its children, children in creation order.
HWND WindowSystem::NextToPaint(HWND parent) const {
  const auto within = [this](const Window& w) -> HWND {
    if (!(w.style & WS_VISIBLE) || w.pendingInTree == 0) return nullptr;
    return w.paintPending ? w.handle : NextToPaint(w.handle);
  };
  const Window* p = Lookup(parent);
  for (HWND child : p ? p->children : topLevel) {
    if (HWND found = within(*Lookup(child))) return found;
  }
  return nullptr;
}

bool WindowSystem::DeliverOnePaint() {
  const HWND next = NextToPaint(nullptr);
  Window* w = Lookup(next);
  if (!w) return false;
  w->lastPaintErased = w->eraseAsked;
  ++w->paintCount;
  Deliver(next, WM_PAINT, 0, 0, true);
  w = Lookup(next);
  if (w && w->paintPending && ++w->paintsThisPump >= PAINT_LIMIT) {
    Validate(next, false);
    unvalidated.push_back(next);
    std::fprintf(stderr,
                 "window system: window %#lx (%s) still waits for painting after %d WM_PAINT "
                 "messages; the pump validated it\n",
                 static_cast<unsigned long>(Key(next)), w->className.c_str(), PAINT_LIMIT);
  }
  return true;
}

int WindowSystem::PumpMessages() {
  int delivered = 0;
  for (auto& [key, w] : windows) w.paintsThisPump = 0;
  for (;;) {
    if (!queue.empty()) {
      const Posted m = queue.front();
      queue.pop_front();
      Deliver(m.window, m.message, m.wParam, m.lParam, true);
    } else if (!DeliverOnePaint()) {
      return delivered;
    }
    ++delivered;
  }
}

void WindowSystem::StartTrace() {
  trace.clear();
  tracing = true;
}

std::vector<TracedMessage> WindowSystem::StopTrace() {
  tracing = false;
  return std::exchange(trace, {});
}

}  // namespace standin
