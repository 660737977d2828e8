#pragma once
// The host's custom controls: float spinners with their edit fields, and color swatches.
#include "host/host_api.h"
#include "host/values.h"
#include "host/winapi.h"

// Messages the controls send to their page window.
constexpr UINT SPINNER_CHANGED = 0x0658;   // LOWORD(wParam): control id
constexpr UINT SPINNER_PRESSED = 0x0659;
constexpr UINT SPINNER_RELEASED = 0x065A;  // HIWORD(wParam) nonzero: keep the gesture
constexpr UINT SWATCH_CHANGED = 0x065B;    // LOWORD: id; HIWORD nonzero: a complete change
constexpr UINT SWATCH_PRESSED = 0x065E;
constexpr UINT SWATCH_RELEASED = 0x065F;   // HIWORD(wParam) nonzero: keep
constexpr UINT EDIT_CONFIRMED = 0x06AD;

class HOST_API ISpinnerControl {
 public:
  virtual float GetFloatValue() = 0;
  // Shows value (kept within the limits); with notify set the page hears of it.
  virtual void SetValue(float value, int notify) = 0;
  virtual void SetScale(float scale) = 0;

 protected:
  ~ISpinnerControl() = default;
};

class HOST_API IColorSwatch {
 public:
  virtual DWORD GetColor() = 0;  // packed 0x00BBGGRR
  virtual void SetColor(DWORD packed, int notify) = 0;
  virtual void Activate(int on) = 0;

 protected:
  ~IColorSwatch() = default;
};

extern "C" {
// Makes the custom control window classes usable in module's dialogs.
HOST_API void InitCustomControls(HINSTANCE module);
}

// Binds spinner spinId of page and its edit field editId as one float control.
HOST_API ISpinnerControl* SetupFloatSpinner(HWND page, int spinId, int editId, float minimum,
                                            float maximum, float value, float scale);
// Binds a swatch control; the name is copied.
HOST_API IColorSwatch* GetIColorSwatch(HWND swatchWindow, DWORD packed, const char* name);
HOST_API void ReleaseISpinner(ISpinnerControl* spinner);
HOST_API void ReleaseIColorSwatch(IColorSwatch* swatch);
