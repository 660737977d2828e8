// The host's custom-control calls.
#include "host/custom_controls.h"

#include "standin/color_swatch_control.h"
#include "standin/spinner_control.h"
#include "standin/window_system.h"

namespace {
// Written only by InitCustomControls and read back by the two functions below.
int customControlsCalls = 0;
HINSTANCE lastModule = nullptr;
}  // namespace

int InitCustomControlsCalls() { return customControlsCalls; }
HINSTANCE LastCustomControlsModule() { return lastModule; }

// May be called repeatedly: a class that is already registered is skipped.
void RegisterCustomControlClasses() {
  WindowSystem& ws = WindowSystem::Instance();
  // The controls are driven by their interfaces and gestures, not by window messages.
  for (const char* name : {"ColorSwatch", "CustEdit", "SpinnerControl"}) {
    if (!ws.FindClass(name)) ws.RegisterClass(name, nullptr);
  }
}

// Each call counts, even though the classes are registered only once; the module is remembered,
// not otherwise used here.
void InitCustomControls(HINSTANCE module) {
  ++customControlsCalls;
  lastModule = module;
  RegisterCustomControlClasses();
}

// Finds both windows by their ids on the page and ties them together in a new control. The caller
// gives it back through ReleaseISpinner.
ISpinnerControl* SetupFloatSpinner(HWND page, int spinId, int editId, float minimum,
                                   float maximum, float value, float scale) {
  const HWND spinner = GetDlgItem(page, spinId);
  const HWND edit = GetDlgItem(page, editId);
  const WindowSystem& ws = WindowSystem::Instance();
  // Either window failing its class check yields null before anything is allocated.
  if (!ws.IsOfClass(spinner, "SpinnerControl") || !ws.IsOfClass(edit, "CustEdit")) return nullptr;
  return new SpinnerControl(page, spinner, edit, minimum, maximum, value, scale);
}

// Each successful call makes a new control, even for a window that already has one, so each result
// needs its own ReleaseIColorSwatch.
IColorSwatch* GetIColorSwatch(HWND swatchWindow, DWORD packed, const char* name) {
  if (!WindowSystem::Instance().IsOfClass(swatchWindow, "ColorSwatch")) return nullptr;
  return new ColorSwatchControl(swatchWindow, packed, name);
}

void ReleaseISpinner(ISpinnerControl* spinner) { SpinnerControl::ReleaseInterface(spinner); }

void ReleaseIColorSwatch(IColorSwatch* swatch) { ColorSwatchControl::ReleaseInterface(swatch); }
