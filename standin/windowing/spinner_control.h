#pragma once
// The host's float spinner: a spinner window and its edit field acting as one control, with
// the gestures a user makes on it. Each gesture sends the page the messages the host's
// spinners send: wParam MAKEWPARAM(control id, flag), lParam the sending control's window.
#include <cstdint>
#include <string>

#include "host/custom_controls.h"

namespace standin {

class HOST_API SpinnerControl final : public ISpinnerControl {
 public:
  // Made by SetupFloatSpinner; the value is kept within [minimum, maximum].
  SpinnerControl(HWND page, HWND spinner, HWND edit, float minimum, float maximum, float value,
                 float scale);
  SpinnerControl(const SpinnerControl&) = delete;
  SpinnerControl& operator=(const SpinnerControl&) = delete;
  ~SpinnerControl();

  float GetFloatValue() override { return value; }
  // Notify nonzero sends SPINNER_CHANGED (flag 0). A value that is not a number is ignored.
  void SetValue(float value, int notify) override;
  void SetScale(float s) override { scale = s; }

  // The spinner most recently bound to the spinner window, or none.
  static SpinnerControl* Find(HWND spinner);
  static long LiveCount();
  // Frees a spinner made by SetupFloatSpinner; anything else is left alone.
  static void ReleaseInterface(ISpinnerControl* spinner);

  // Gestures. A drag and a release need a press first; each returns false when it does not
  // apply, sending nothing.
  // SPINNER_PRESSED; remembers the value for a cancel.
  bool Press();
  // Per step: the value moves by the scale (down for negative steps), kept within the limits,
  // then SPINNER_CHANGED with flag 1 (dragging).
  bool Drag(int steps);
  // Cancelling shows the value from before the press again; then SPINNER_RELEASED with flag
  // 1 (keep) or 0 (cancel).
  bool Release(bool keep);
  // Types text into the edit field and confirms it: the value (kept within the limits) is
  // set, then SPINNER_CHANGED (flag 0) and EDIT_CONFIRMED from the edit field. Text that is
  // not a finite number is refused: the field shows the value again and nothing is sent.
  bool EnterText(const std::string& text);

  float Minimum() const { return minimum; }
  float Maximum() const { return maximum; }
  float Scale() const { return scale; }
  bool Pressed() const { return pressed; }
  HWND Window() const { return spinner; }
  HWND EditWindow() const { return edit; }
  HWND Page() const { return page; }
  std::uint64_t Serial() const { return serial; }
  // How the edit field shows a value.
  static std::string Format(float value);
  // What a user's text in the field is as a number: a finite decimal, blanks around it and a
  // leading plus sign allowed. False for anything else.
  static bool ParseTyped(const std::string& text, float& value);

 private:
  float Limit(float v) const;
  void Show();
  // Sends the page a message; false when the page released this spinner meanwhile.
  bool Send(UINT message, int id, WORD flag, HWND from);

  HWND page, spinner, edit;
  int spinnerId, editId;
  float minimum, maximum, value, scale;
  bool pressed = false;
  float valueAtPress = 0.0f;
  std::uint64_t serial;
};

}  // namespace standin
