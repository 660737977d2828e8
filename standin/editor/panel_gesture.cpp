/*
 * Turns a PanelGesture into calls on the control it is aimed at. MakeGesture looks the control up
 * by its id on the page, asks the spinner and swatch classes in turn whether the window is theirs,
 * and passes the gesture to the matching helper, which turns the control's yes or no into MADE or
 * REFUSED. A window neither class knows can only be clicked, and only when its window class is the
 * button's.
 */
#include "standin/editor/panel_gesture.h"

#include <string_view>

#include "standin/base/lower_case.h"
#include "standin/windowing/color_swatch_control.h"
#include "standin/windowing/spinner_control.h"

namespace standin {

namespace {
// Class names are compared without regard to case, as the window system does.
bool IsButton(HWND control) {
  // Room for "button", its terminator and one character more: a longer class name arrives cut to
  // seven characters, which cannot equal the six of "button".
  char name[8] = {};
  const int length = GetClassNameA(control, name, sizeof name);
  return length > 0 && LowerCase(std::string_view(name, static_cast<std::size_t>(length))) == "button";
}

GestureResult Made(bool made) { return made ? GestureResult::MADE : GestureResult::REFUSED; }

GestureResult OnSpinner(SpinnerControl& spinner, const PanelGesture& g) {
  switch (g.kind) {
    case PanelGesture::PRESS: return Made(spinner.Press());
    case PanelGesture::DRAG: return Made(spinner.Drag(g.steps));
    case PanelGesture::RELEASE: return Made(spinner.Release(g.keep));
    case PanelGesture::TEXT: return Made(spinner.EnterText(g.text));
    default: return GestureResult::NOT_TAKEN;
  }
}

GestureResult OnSwatch(ColorSwatchControl& swatch, const PanelGesture& g) {
  switch (g.kind) {
    case PanelGesture::PRESS: return Made(swatch.Press());
    case PanelGesture::PICK:
      // Neither pick call is asked for a result, so a pick on a swatch is never REFUSED.
      if (g.complete) {
        swatch.CompletePick(g.color);
      } else {
        swatch.Pick(g.color);
      }
      return GestureResult::MADE;
    case PanelGesture::RELEASE: return Made(swatch.Release(g.keep));
    default: return GestureResult::NOT_TAKEN;
  }
}
}  // namespace

ControlKind ControlKindOf(HWND control) {
  if (SpinnerControl::Find(control)) return ControlKind::SPINNER;
  if (ColorSwatchControl::Find(control)) return ControlKind::SWATCH;
  if (IsButton(control)) return ControlKind::BUTTON;
  return ControlKind::OTHER;
}

GestureResult MakeGesture(HWND page, int controlId, const PanelGesture& gesture) {
  const HWND control = GetDlgItem(page, controlId);
  if (!control) return GestureResult::NOT_TAKEN;
  if (SpinnerControl* spinner = SpinnerControl::Find(control)) return OnSpinner(*spinner, gesture);
  if (ColorSwatchControl* swatch = ColorSwatchControl::Find(control)) return OnSwatch(*swatch, gesture);
  if (gesture.kind != PanelGesture::CLICK || !IsButton(control)) {
    return GestureResult::NOT_TAKEN;
  }
  // Sent rather than posted, so the page has handled the click before MADE is returned. The high
  // word 0 is BN_CLICKED.
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(controlId), 0),
               reinterpret_cast<LPARAM>(control));
  return GestureResult::MADE;
}

}  // namespace standin
