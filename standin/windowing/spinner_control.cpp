#include "standin/windowing/spinner_control.h"

#include <charconv>
#include <cmath>

#include "standin/windowing/live_controls.h"

namespace standin {

namespace {
LiveControls<SpinnerControl>& Live() {
  static LiveControls<SpinnerControl> live;
  return live;
}

// Surrounding blanks are allowed, as a user may type them.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}
}  // namespace

SpinnerControl::SpinnerControl(HWND page, HWND spinner, HWND edit, float minimum,
                               float maximum, float value, float scale)
    : page(page),
      spinner(spinner),
      edit(edit),
      spinnerId(GetDlgCtrlID(spinner)),
      editId(GetDlgCtrlID(edit)),
      minimum(minimum),
      maximum(maximum),
      value(0.0f),
      scale(scale) {
  this->value = std::isnan(value) ? minimum : Limit(value);
  Show();
  // Listed last: a constructor that runs out of memory leaves no entry behind.
  serial = Live().Add(this);
}

SpinnerControl::~SpinnerControl() { Live().Remove(this); }

SpinnerControl* SpinnerControl::Find(HWND spinner) { return Live().NewestFor(spinner); }
long SpinnerControl::LiveCount() { return Live().Count(); }

void SpinnerControl::ReleaseInterface(ISpinnerControl* spinner) {
  delete Live().Lookup(spinner);
}

float SpinnerControl::Limit(float v) const {
  if (v < minimum) v = minimum;
  if (v > maximum) v = maximum;
  return v;
}

// As printf's "%.3f" writes it, without its locale and format parsing: a spinner shows its
// value on every step of a drag. A float takes at most 44 characters so.
std::string SpinnerControl::Format(float v) {
  char text[64];
  const char* end = std::to_chars(text, text + sizeof text, static_cast<double>(v),
                                  std::chars_format::fixed, 3).ptr;
  return std::string(text, static_cast<std::size_t>(end - text));
}

void SpinnerControl::Show() { SetWindowTextA(edit, Format(value).c_str()); }

bool SpinnerControl::Send(UINT message, int id, WORD flag, HWND from) {
  const std::uint64_t mine = serial;
  SendMessageA(page, message, MAKEWPARAM(static_cast<WORD>(id), flag),
               reinterpret_cast<LPARAM>(from));
  return Live().Alive(this, mine);
}

void SpinnerControl::SetValue(float v, int notify) {
  if (std::isnan(v)) return;
  value = Limit(v);
  Show();
  if (notify) Send(SPINNER_CHANGED, spinnerId, 0, spinner);
}

bool SpinnerControl::Press() {
  if (pressed) return false;
  pressed = true;
  valueAtPress = value;
  Send(SPINNER_PRESSED, spinnerId, 0, spinner);
  return true;
}

bool SpinnerControl::Drag(int steps) {
  if (!pressed) return false;
  const float step = steps < 0 ? -scale : scale;
  for (int i = 0; i < std::abs(steps); ++i) {
    value = Limit(value + step);
    Show();
    if (!Send(SPINNER_CHANGED, spinnerId, 1, spinner)) break;
  }
  return true;
}

bool SpinnerControl::Release(bool keep) {
  if (!pressed) return false;
  pressed = false;
  if (!keep) {
    value = valueAtPress;
    Show();
  }
  Send(SPINNER_RELEASED, spinnerId, keep ? 1 : 0, spinner);
  return true;
}

bool SpinnerControl::ParseTyped(const std::string& text, float& value) {
  std::string typed = Trim(text);
  if (typed.size() > 1 && typed[0] == '+') typed.erase(0, 1);  // from_chars takes no plus sign
  const auto [end, ec] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
  return !typed.empty() && ec == std::errc() && end == typed.data() + typed.size() &&
         std::isfinite(value);
}

bool SpinnerControl::EnterText(const std::string& text) {
  SetWindowTextA(edit, text.c_str());
  float parsed = 0.0f;
  if (!ParseTyped(text, parsed)) {
    Show();
    return false;
  }
  value = Limit(parsed);
  Show();
  if (Send(SPINNER_CHANGED, spinnerId, 0, spinner)) Send(EDIT_CONFIRMED, editId, 0, edit);
  return true;
}

}  // namespace standin
