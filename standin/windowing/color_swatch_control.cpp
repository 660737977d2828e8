#include "standin/windowing/color_swatch_control.h"

#include "standin/windowing/live_controls.h"

namespace standin {

namespace {
LiveControls<ColorSwatchControl>& Live() {
  static LiveControls<ColorSwatchControl> live;
  return live;
}
}  // namespace

ColorSwatchControl::ColorSwatchControl(HWND window, DWORD packed, const char* name)
    : window(window),
      page(GetParent(window)),
      id(GetDlgCtrlID(window)),
      color(packed),
      name(name ? name : "") {
  // Listed last: a constructor that runs out of memory leaves no entry behind.
  Live().Add(this);
}

ColorSwatchControl::~ColorSwatchControl() { Live().Remove(this); }

ColorSwatchControl* ColorSwatchControl::Find(HWND window) { return Live().NewestFor(window); }
long ColorSwatchControl::LiveCount() { return Live().Count(); }

void ColorSwatchControl::ReleaseInterface(IColorSwatch* swatch) {
  delete Live().Lookup(swatch);
}

void ColorSwatchControl::Show() {
#ifdef _WIN32
  // The real swatch window paints from the control's color, so a new color needs a paint.
  InvalidateRect(window, nullptr, FALSE);
#endif
}

// Nothing is touched after the page's procedure returns: it may have released this swatch.
void ColorSwatchControl::Send(UINT message, WORD flag) {
  SendMessageA(page, message, MAKEWPARAM(static_cast<WORD>(id), flag),
               reinterpret_cast<LPARAM>(window));
}

void ColorSwatchControl::SetColor(DWORD packed, int notify) {
  color = packed;
  Show();
  if (notify) Send(SWATCH_CHANGED, 1);
}

bool ColorSwatchControl::Press() {
  if (pressed) return false;
  pressed = true;
  colorAtPress = color;
  Send(SWATCH_PRESSED, 0);
  return true;
}

void ColorSwatchControl::Pick(DWORD packed) {
  color = packed;
  Show();
  Send(SWATCH_CHANGED, 0);
}

void ColorSwatchControl::CompletePick(DWORD packed) {
  color = packed;
  if (pressed) colorAtPress = packed;
  Show();
  Send(SWATCH_CHANGED, 1);
}

bool ColorSwatchControl::Release(bool keep) {
  if (!pressed) return false;
  pressed = false;
  if (!keep) {
    color = colorAtPress;
    Show();
  }
  Send(SWATCH_RELEASED, keep ? 1 : 0);
  return true;
}

}  // namespace standin
