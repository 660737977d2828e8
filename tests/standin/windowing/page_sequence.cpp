/*
 * Runs a fixed list of window calls on one page and turns the messages each step causes into text.
 * RunPageSequence sets act before a step, PageProc reads it on each message to decide how to
 * misbehave, and Trace brackets the step: Step starts the recording, Done stops it and formats
 * what came. Handles differ from run to run, so lines carry names instead, and a window without a
 * name gives no line. The editor is therefore named when the trace is made, and the page before
 * its first Done.
 */
#include "tests/standin/windowing/page_sequence.h"

#include <cstdio>
#include <map>

namespace {
// What the page's procedure does beyond leaving messages to the dialog's default processing.
enum class Act { NOTHING, CAPTION_WHILE_COLORED, INVALIDATE_WHILE_PAINTING, PAINT_UNVALIDATED,
                 RESULTS };
// File-wide because a dialog procedure gets no argument for it. The color and paint acts set it
// back to NOTHING themselves; RESULTS lasts until the sequence clears it.
Act act = Act::NOTHING;
int paints = 0;

constexpr int HIGH_MAP = 1135;
constexpr int MAPS_HEADING = 1144;    // a static control's text
constexpr int SETTINGS_GROUP = 1142;  // a group box
// Comes back as WM_INITDIALOG's lParam; Arguments prints " param" if it arrived intact and " ?"
// otherwise.
constexpr LPARAM PAGE_PARAM = 0x5EED;

INT_PTR PageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
  switch (act) {
    case Act::CAPTION_WHILE_COLORED:
      if (message == WM_CTLCOLORBTN) {
        // Cleared before the caption is set: the new caption makes that button ask for colors
        // again inside this call, which would otherwise set the caption again without end.
        act = Act::NOTHING;
        SetDlgItemTextA(page, HIGH_MAP, "inside");
      }
      break;
    case Act::INVALIDATE_WHILE_PAINTING:
      if (message == WM_PAINT) {
        act = Act::NOTHING;
        PAINTSTRUCT paint;
        BeginPaint(page, &paint);
        // BeginPaint has already validated the page, so this invalidation outlives EndPaint and
        // brings a second WM_PAINT. With act cleared, that one goes to the default processing,
        // which validates.
        InvalidateRect(page, nullptr, FALSE);
        EndPaint(page, &paint);
        return TRUE;
      }
      break;
    case Act::PAINT_UNVALIDATED:
      if (message == WM_PAINT) {
        // Claimed three times without validating, then validated.
        if (++paints == 4) {
          act = Act::NOTHING;
          ValidateRect(page, nullptr);
        }
        // TRUE keeps the default processing from validating, so the page still waits for painting
        // and the pump delivers WM_PAINT again.
        return TRUE;
      }
      break;
    case Act::RESULTS:
      if (message == WM_COMMAND) {
        // 1: handled with a result; 2: a result, but not handled; 3: handled, no result.
        const WORD id = LOWORD(wParam);
        // Leaves 61 for id 1 and 62 for id 2; id 3 leaves nothing.
        if (id == 1 || id == 2) SetWindowLongPtrA(page, DWLP_MSGRESULT, 60 + id);
        return id != 2;
      }
      // For the color messages the return value is itself the result, so this shows up as "result
      // 75" whatever DWLP_MSGRESULT holds.
      if (message == WM_CTLCOLORBTN) return 0x4B;
      break;
    case Act::NOTHING:
      break;
  }
  return message == WM_INITDIALOG;
}

// Also the filter of the trace: Done drops a message for which this gives nullptr. A name added
// here adds lines, so a stored trace has to be made again.
const char* MessageName(UINT message) {
  switch (message) {
    case WM_SETFONT: return "WM_SETFONT";
    case WM_INITDIALOG: return "WM_INITDIALOG";
    case WM_PAINT: return "WM_PAINT";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_SETTEXT: return "WM_SETTEXT";
    case WM_CTLCOLORBTN: return "WM_CTLCOLORBTN";
    case WM_CTLCOLORSTATIC: return "WM_CTLCOLORSTATIC";
    case WM_CTLCOLORDLG: return "WM_CTLCOLORDLG";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    default: return nullptr;
  }
}

class Trace {
 public:
  Trace(PageSystem& system, HWND editor) : system(system) { names[editor] = "editor"; }

  // May come after the page's creation messages: they are recorded by handle and named only in
  // Done.
  void Name(HWND page, const std::vector<int>& ids) {
    names[page] = "page";
    for (int id : ids) names[GetDlgItem(page, id)] = std::to_string(id);
  }
  void Step(const char* heading) {
    lines.push_back(std::string("== ") + heading);
    system.StartTrace();
  }
  // Ends the step: what came, in the common form.
  void Done() {
    // The messages being handled when each came; only the ones named here indent.
    std::vector<std::pair<int, bool>> open;
    for (const RawMessage& m : system.StopTrace()) {
      while (!open.empty() && open.back().first >= m.depth) open.pop_back();
      const char* name = MessageName(m.message);
      const auto window = names.find(m.window);
      const bool shown = name && window != names.end();
      open.emplace_back(m.depth, shown);
      if (!shown) continue;
      // Starts at -1 because open already holds the message itself. With depths 0 shown, 1 not
      // shown and 2 shown, the last gets -1 + 2 = 1 and is indented two spaces.
      int depth = -1;
      for (const auto& o : open) depth += o.second ? 1 : 0;
      std::string line(static_cast<std::size_t>(2 * depth), ' ');
      line += m.dispatched ? "pump " : "send ";
      line += window->second + " " + name + Arguments(m);
      lines.push_back(line);
    }
  }
  void Note(const std::string& line) { lines.push_back(line); }
  std::vector<std::string> Lines() const { return lines; }

 private:
  std::string NameOf(std::uintptr_t handle) const {
    const auto it = names.find(reinterpret_cast<HWND>(handle));
    return it == names.end() ? (handle ? "other" : "none") : it->second;
  }
  // Gives only what is the same in every run: a font handle becomes " font" or " no font", and a
  // caption is taken from the recorded text, not from the pointer in lParam.
  std::string Arguments(const RawMessage& m) const {
    switch (m.message) {
      case WM_SETFONT:
        return std::string(m.wParam ? " font" : " no font") + (m.lParam ? " redraw" : "");
      case WM_INITDIALOG:
        return " focus " + NameOf(m.wParam) + (m.lParam == PAGE_PARAM ? " param" : " ?");
      case WM_SETTEXT:
        return " \"" + m.text + "\"";
      case WM_CTLCOLORBTN:
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORDLG:
        return " of " + NameOf(static_cast<std::uintptr_t>(m.lParam));
      case WM_COMMAND:
        return " " + std::to_string(LOWORD(m.wParam));
      default:
        return "";
    }
  }

  PageSystem& system;
  std::map<HWND, std::string> names;
  std::vector<std::string> lines;
};
}  // namespace

std::vector<std::string> RunPageSequence(PageSystem& system) {
  const PageTemplate panel = PanelPageTemplate();
  const HWND editor = system.MakeEditor();
  // Delivers what the editor's own creation left waiting, so that it does not turn up in the first
  // step.
  system.Pump();
  Trace trace(system, editor);

  trace.Step("create the page");
  const HWND page = system.MakePage(panel.bytes, editor, PageProc, PAGE_PARAM);
  if (page) trace.Name(page, panel.ids);
  trace.Done();
  if (!page) {
    trace.Note("no page");
    return trace.Lines();
  }
  const HWND swap = GetDlgItem(page, panel.ids.front());

  trace.Step("first pump");
  system.Pump();
  trace.Done();

  trace.Step("caption, then pump");
  SetDlgItemTextA(page, HIGH_MAP, "[ Undefined ]");
  system.Pump();
  trace.Done();

  trace.Step("captions of a static control and a group box, then pump");
  SetDlgItemTextA(page, MAPS_HEADING, "Maps:");
  SetDlgItemTextA(page, SETTINGS_GROUP, "Settings:");
  system.Pump();
  trace.Done();

  trace.Step("a message posted while the page waits for painting, then pump");
  InvalidateRect(page, nullptr, FALSE);
  // Posted messages come before WM_PAINT, which waits until the queue is empty, so this one
  // arrives first although the page was invalidated earlier.
  PostMessageA(page, WM_COMMAND, MAKEWPARAM(7, 0), 0);
  system.Pump();
  trace.Done();

  trace.Step("invalidate without erasing, then pump");
  InvalidateRect(page, nullptr, FALSE);
  system.Pump();
  trace.Done();

  trace.Step("invalidate erasing, then pump");
  InvalidateRect(page, nullptr, TRUE);
  system.Pump();
  trace.Done();

  trace.Step("invalidate and validate, then pump");
  InvalidateRect(page, nullptr, FALSE);
  ValidateRect(page, nullptr);
  system.Pump();
  trace.Done();

  trace.Step("a caption set while a button asks for colors");
  act = Act::CAPTION_WHILE_COLORED;
  // Only this button is invalidated; its paint sends the page the WM_CTLCOLORBTN that sets off the
  // act.
  InvalidateRect(swap, nullptr, FALSE);
  system.Pump();
  trace.Done();

  trace.Step("the page invalidated while it paints");
  act = Act::INVALIDATE_WHILE_PAINTING;
  InvalidateRect(page, nullptr, FALSE);
  system.Pump();
  trace.Done();

  trace.Step("the page's paint claimed three times without validating");
  act = Act::PAINT_UNVALIDATED;
  paints = 0;
  InvalidateRect(page, nullptr, FALSE);
  system.Pump();
  trace.Done();

  trace.Step("results");
  act = Act::RESULTS;
  std::vector<LRESULT> results;
  for (WORD id = 1; id <= 3; ++id) {
    // Id 3 stores no result of its own, so a 55 coming back would mean the old value was not
    // cleared before the message.
    SetWindowLongPtrA(page, DWLP_MSGRESULT, 55);  // what an earlier message left
    results.push_back(SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, 0), 0));
  }
  results.push_back(SendMessageA(page, WM_CTLCOLORBTN, 0, reinterpret_cast<LPARAM>(swap)));
  // Must precede the next paints, or their buttons would be given 0x4B as a brush.
  act = Act::NOTHING;
  trace.Done();
  // Noted after Done, so the results follow the messages of their step.
  for (LRESULT r : results) trace.Note("result " + std::to_string(static_cast<long long>(r)));

  trace.Step("invalidate every window, then pump");
  InvalidateRect(nullptr, nullptr, FALSE);
  system.Pump();
  trace.Done();

  trace.Step("destroy the page");
  DestroyWindow(page);
  system.Pump();
  trace.Done();

  // After the last Done, so the editor's destruction is not in the trace.
  DestroyWindow(editor);
  system.Pump();
  return trace.Lines();
}
