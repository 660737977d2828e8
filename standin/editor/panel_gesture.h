#pragma once
// A user's gesture on a control of an editor page, made as the user makes it: the one way the
// browser editor, the gesture fuzzer and the panel's tests press, drag, type into, pick on and
// click the controls of a page.
#include <string>
#include <utility>

#include "host/host_api.h"
#include "host/winapi.h"

namespace standin {

// What a page's control is, as far as gestures go.
enum class ControlKind { OTHER, SPINNER, SWATCH, BUTTON };

struct PanelGesture {
  enum Kind { PRESS, DRAG, RELEASE, TEXT, PICK, CLICK };
  Kind kind = PRESS;
  int steps = 0;          // DRAG: steps up, or down when negative
  bool keep = true;       // RELEASE: false cancels what the press began
  std::string text;       // TEXT: typed into a spinner's field and confirmed
  DWORD color = 0;        // PICK: the color picked, packed
  bool complete = false;  // PICK: the picker's choice made, not only moved through

  static PanelGesture Press() { return Of(PRESS); }
  static PanelGesture Drag(int steps) {
    PanelGesture g = Of(DRAG);
    g.steps = steps;
    return g;
  }
  static PanelGesture Release(bool keep) {
    PanelGesture g = Of(RELEASE);
    g.keep = keep;
    return g;
  }
  static PanelGesture Text(std::string text) {
    PanelGesture g = Of(TEXT);
    g.text = std::move(text);
    return g;
  }
  static PanelGesture Pick(DWORD color, bool complete = false) {
    PanelGesture g = Of(PICK);
    g.color = color;
    g.complete = complete;
    return g;
  }
  static PanelGesture Click() { return Of(CLICK); }

 private:
  static PanelGesture Of(Kind kind) {
    PanelGesture g;
    g.kind = kind;
    return g;
  }
};

// MADE: the control took the gesture. REFUSED: it takes such gestures but not now (a drag or
// a release before a press, text that is no number), and nothing was sent. NOT_TAKEN: no such
// control on the page, or one that takes no such gesture.
enum class GestureResult { MADE, REFUSED, NOT_TAKEN };

HOST_API ControlKind ControlKindOf(HWND control);

// Spinners take PRESS, DRAG, RELEASE and TEXT; color swatches PRESS, PICK and RELEASE (a pick
// needs no press); buttons CLICK, which sends the page WM_COMMAND as a click does. The
// messages the gesture posts are left for the caller's pump.
HOST_API GestureResult MakeGesture(HWND page, int controlId, const PanelGesture& gesture);

}  // namespace standin
