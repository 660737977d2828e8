#pragma once
// The stand-in's window manager: windows behind opaque handles, window classes, the queue of
// posted messages and the pump that delivers it together with the pending paints. There is
// one per process, as there is one window system; it is used from the thread that owns the
// windows, like the real one. Messages come in the platform's order: a dialog's font before
// WM_INITDIALOG, paints until validated, destruction messages parent and children in turn.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/winapi.h"
#include "standin/windowing/custom_controls_log.h"
#include "standin/windowing/handle_index.h"

namespace standin {

// The class of dialog windows.
inline constexpr const char* DIALOG_CLASS = "#32770";

// What a new window is made of.
struct WindowDesc {
  std::string className;  // a registered class, matched without regard to case
  std::string text;
  RECT rect;               // pixels, relative to the parent
  RECT dialogRect;         // the template's rectangle in dialog units; zero for other windows
  std::uint32_t style = 0;
  int id = 0;
  HWND parent = nullptr;
  std::optional<std::uint16_t> titleResource;  // a title given as a resource id (a bitmap's)
};

// A window as the window system keeps it.
struct Window : WindowDesc {
  HWND handle = nullptr;
  std::vector<HWND> children;  // in creation order
  LONG_PTR userData = 0;
  DLGPROC dialogProc = nullptr;  // dialogs: every message goes to it
  WNDPROC windowProc = nullptr;  // otherwise the class's procedure, if it has one
  int baseUnitX = 0, baseUnitY = 0;  // dialogs: the font's base units in pixels
  HFONT font = nullptr;              // as WM_SETFONT gave it
  LONG_PTR messageResult = 0;        // dialogs: DWLP_MSGRESULT
  bool paintPending = false;         // invalidated and not validated since (see MarkPending)
  int pendingInTree = 0;  // windows with a paint pending here and below, this one included
  bool eraseAsked = false;  // any invalidation asked for erasing since the last validation
  int paintCount = 0;       // WM_PAINT messages delivered
  bool lastPaintErased = false;  // whether erasing was asked when the last WM_PAINT came
  bool destroying = false;
  int paintsThisPump = 0;  // while the pump runs: paints it delivered that left it unvalidated
};

// A message as a window procedure received it.
struct TracedMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  int depth;        // how many messages were being handled when it came
  bool dispatched;  // from the message pump; otherwise sent
  std::string text;  // WM_SETTEXT's text, copied as it came
  bool operator==(const TracedMessage&) const = default;
};

class HOST_API WindowSystem {
 public:
  static WindowSystem& Instance();

  // Registers a window class (again: replaces its procedure). Classes need no procedure.
  void RegisterClass(const std::string& name, WNDPROC proc);
  // The registered spelling of a class name, or none.
  std::optional<std::string> FindClass(std::string_view name) const;
  // Whether the window exists and is of the class, matched as class names are (a window keeps
  // its class's registered spelling).
  bool IsOfClass(HWND window, std::string_view className) const;
  // The predefined class behind an atom of a dialog template (button 0x0080, static 0x0082).
  static std::optional<std::string> PredefinedClass(std::uint16_t atom);

  // A new window; none when its class is not registered or its parent is unknown. A window
  // created visible is to be painted.
  HWND Create(const WindowDesc& desc, DLGPROC dialogProc = nullptr);
  // Destroys the window and its children as DestroyWindow does. False for an unknown window
  // or one already being destroyed.
  bool Destroy(HWND window);
  // Makes a hidden window visible: it and its children are to be painted, and its background
  // is erased at once.
  void Show(HWND window);
  // A new font handle, as the dialog manager makes one for a template's font.
  HFONT NewFont() { return reinterpret_cast<HFONT>(nextFont++); }
  // A copy of what the window system keeps of the window, or none.
  std::optional<Window> Find(HWND window) const;
  // What read gives of the window, seen where it lies, for callers that need a field or two
  // of it on every message; none when there is no such window.
  template <typename Reader>
  auto Read(HWND window, Reader read) const
      -> std::optional<std::invoke_result_t<Reader&, const Window&>> {
    const Window* w = Lookup(window);
    if (!w) return std::nullopt;
    return read(*w);
  }
  bool Exists(HWND window) const { return windows.count(Key(window)) != 0; }
  std::size_t WindowCount() const { return windows.size(); }

  // The setters return false and do nothing for an unknown window.
  LONG_PTR SetUserData(HWND window, LONG_PTR value);  // the previous value, or 0
  LONG_PTR UserData(HWND window) const;
  bool SetText(HWND window, std::string text);
  void SetBaseUnits(HWND window, int x, int y);
  void SetFont(HWND window, HFONT font);
  // Dialogs only: false for any other window.
  bool SetMessageResult(HWND window, LONG_PTR result);
  LONG_PTR MessageResult(HWND window) const;
  // The first direct child with the id, or none.
  HWND Child(HWND parent, int id) const;
  // The dialog's children that carry WS_TABSTOP, in creation (template) order.
  std::vector<HWND> TabOrder(HWND dialog) const;
  HWND NextTabStop(HWND dialog, HWND control, bool previous) const;

  // The window with the keyboard focus: a dialog whose WM_INITDIALOG returns TRUE gives it to
  // its first tab stop; destroying the window takes it away.
  HWND Focus() const { return focus; }
  void SetFocus(HWND window) { focus = Exists(window) ? window : nullptr; }

  // Marks the window and its children for painting; erase is remembered until validation.
  // No window: every window, each erased at once.
  bool Invalidate(HWND window, bool erase);
  // What ValidateRect validates: the window and its children, which it does not clip.
  bool Validate(HWND window, bool children = true);
  HDC BeginPaint(HWND window, PAINTSTRUCT& paint);
  bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Calls the window's dialog procedure, with the dialog's default processing and result
  // rules, or its class procedure; the default processing when it has neither.
  LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The window system's own handling of a message, DefWindowProc's.
  LRESULT DefaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Delivers the posted messages in order, then WM_PAINT to each visible window that waits
  // for painting, parents before children, until none is left. Returns how many it
  // delivered. A window that still waits for painting after PAINT_LIMIT paints in one pump
  // would make the pump spin, as it would the platform's: the pump validates it, names it on
  // stderr and lists it in UnvalidatedWindows.
  int PumpMessages();
  static constexpr int PAINT_LIMIT = 64;
  const std::vector<HWND>& UnvalidatedWindows() const { return unvalidated; }
  std::size_t QueuedMessages() const { return queue.size(); }

  // Records every message that reaches a window procedure from now on.
  void StartTrace();
  std::vector<TracedMessage> StopTrace();

 private:
  struct Posted {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  struct Class {
    std::string name;
    WNDPROC proc;
  };

  WindowSystem();
  static std::uintptr_t Key(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }
  Window* Lookup(HWND window);
  const Window* Lookup(HWND window) const;
  bool DeliverOnePaint();
  HWND NextToPaint(HWND parent) const;
  // Sets paintPending and keeps the counts of the window and its ancestors, by which the
  // search for the next window to paint passes over whole trees with nothing to paint.
  void MarkPending(Window& w, bool pending);
  void EraseTree(HWND window);
  LRESULT DialogDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool dispatched);
  void EraseNow(HWND window);
  void SendDestroy(HWND window);
  void Free(HWND window);

  std::map<std::string, Class> classes;  // by lower-case name
  std::map<std::uintptr_t, Window> windows;            // in creation order
  HandleIndex<Window> index;                           // the same, found at once
  std::vector<HWND> topLevel;                          // windows without a parent, in order
  std::deque<Posted> queue;
  std::uintptr_t nextHandle = 0x10000;  // handles are never reused
  HWND focus = nullptr;
  std::uintptr_t nextFont = 0x60000;
  std::vector<HWND> unvalidated;
  bool tracing = false;
  int depth = 0;
  std::vector<TracedMessage> trace;
};

// How often the stand-in's InitCommonControls ran in this process.
HOST_API int InitCommonControlsCalls();

// The window procedures of the window system's own control classes
// (window_system_controls.cpp), as far as a page built from a dialog template meets them: they
// keep the dialog's font, and paint (asking their parent for colors with WM_CTLCOLORBTN or
// WM_CTLCOLORSTATIC) when they are painted or their text changes.
LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace standin
