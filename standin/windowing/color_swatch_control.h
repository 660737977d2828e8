#pragma once
// The host's color swatch, with the gestures a user makes on it. Each gesture sends the page
// (the swatch window's parent) the messages the host's swatches send: wParam
// MAKEWPARAM(control id, flag), lParam the swatch window.
#include <string>

#include "host/custom_controls.h"

namespace standin {

class HOST_API ColorSwatchControl final : public IColorSwatch {
 public:
  // Made by GetIColorSwatch; the name is copied.
  ColorSwatchControl(HWND window, DWORD packed, const char* name);
  ColorSwatchControl(const ColorSwatchControl&) = delete;
  ColorSwatchControl& operator=(const ColorSwatchControl&) = delete;
  ~ColorSwatchControl();

  DWORD GetColor() override { return color; }
  // Notify nonzero sends SWATCH_CHANGED with flag 1, a complete change.
  void SetColor(DWORD packed, int notify) override;
  void Activate(int on) override { active = on != 0; }

  // The swatch most recently bound to the window, or none.
  static ColorSwatchControl* Find(HWND window);
  static long LiveCount();
  // Frees a swatch made by GetIColorSwatch; anything else is left alone.
  static void ReleaseInterface(IColorSwatch* swatch);

  // Gestures. Picks may come with or without a press (a color dropped on the swatch); a
  // release needs a press and returns false, sending nothing, without one.
  // SWATCH_PRESSED; remembers the color for a cancel.
  bool Press();
  // An intermediate pick: the color, then SWATCH_CHANGED with flag 0.
  void Pick(DWORD packed);
  // A complete pick: the color, then SWATCH_CHANGED with flag 1. The page keeps a complete
  // change as done, so a later cancel of the press goes back to this color.
  void CompletePick(DWORD packed);
  // Cancelling shows the color from before the press again (or of the last complete pick);
  // then SWATCH_RELEASED with flag 1 (keep) or 0 (cancel).
  bool Release(bool keep);

  const std::string& Name() const { return name; }
  bool Active() const { return active; }
  bool Pressed() const { return pressed; }
  HWND Window() const { return window; }
  HWND Page() const { return page; }

 private:
  void Show();
  void Send(UINT message, WORD flag);

  HWND window, page;
  int id;
  DWORD color;
  std::string name;
  bool active = true;
  bool pressed = false;
  DWORD colorAtPress = 0;
};

}  // namespace standin
