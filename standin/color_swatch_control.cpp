/*
 * Models a color swatch whose gestures change its color and tell the page that holds its window.
 * Press remembers the color, Pick and CompletePick change it, and Release keeps it or goes back.
 * State is updated before each message goes out, so the page sees the new color and may release
 * the swatch while handling it. Live swatches are kept in one shared list for lookup by window or
 * interface.
 */
#include "standin/color_swatch_control.h"

#include "standin/live_controls.h"
#include "standin/window_system.h"

namespace {
LiveControls<ColorSwatchControl>& Live() {
  static LiveControls<ColorSwatchControl> live;
  return live;
}
}  // namespace

ColorSwatchControl::ColorSwatchControl(HWND window, DWORD packed, const char* name)
    : window(window),
      page(nullptr),
      id(0),
      color(packed),
      name(name ? name : "") {
  // A window the window system does not know leaves page null and id 0.
  if (const std::optional<::Window> w = WindowSystem::Instance().Find(window)) {
    page = w->parent;
    id = w->id;
  }
  // Listed last: a constructor that runs out of memory leaves no entry behind.
  Live().Add(this);
}

ColorSwatchControl::~ColorSwatchControl() { Live().Remove(this); }

ColorSwatchControl* ColorSwatchControl::Find(HWND window) { return Live().NewestFor(window); }
long ColorSwatchControl::LiveCount() { return Live().Count(); }

void ColorSwatchControl::ReleaseInterface(IColorSwatch* swatch) {
  // Deleting null does nothing; a control that is found leaves the list in its destructor.
  delete Live().Lookup(swatch);
}

// Nothing is touched after the page's procedure returns: it may have released this swatch.
void ColorSwatchControl::Send(UINT message, WORD flag) {
  // With id 1005 and flag 1, wParam is 0x000103ED: the id in the low word, the flag in the high
  // word.
  WindowSystem::Instance().Send(page, message, MAKEWPARAM(static_cast<WORD>(id), flag),
                                reinterpret_cast<LPARAM>(window));
}

void ColorSwatchControl::SetColor(DWORD packed, int notify) {
  color = packed;
  if (notify) Send(SWATCH_CHANGED, 1);
}

bool ColorSwatchControl::Press() {
  // A second press is refused, so colorAtPress keeps the color from before the gesture.
  if (pressed) return false;
  pressed = true;
  colorAtPress = color;
  Send(SWATCH_PRESSED, 0);
  return true;
}

void ColorSwatchControl::Pick(DWORD packed) {
  color = packed;
  Send(SWATCH_CHANGED, 0);
}

void ColorSwatchControl::CompletePick(DWORD packed) {
  color = packed;
  // A completed pick becomes the new fallback: press on A, complete B, then Release(false) leaves
  // B. After a plain Pick it would return to A.
  if (pressed) colorAtPress = packed;
  Send(SWATCH_CHANGED, 1);
}

bool ColorSwatchControl::Release(bool keep) {
  if (!pressed) return false;
  pressed = false;
  if (!keep) color = colorAtPress;
  Send(SWATCH_RELEASED, keep ? 1 : 0);
  return true;
}
