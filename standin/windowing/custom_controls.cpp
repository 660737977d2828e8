// The host's custom-control calls.
#include "host/custom_controls.h"

#include <strings.h>

#include "standin/windowing/color_swatch_control.h"
#include "standin/windowing/custom_controls_log.h"
#include "standin/windowing/spinner_control.h"
#ifdef _WIN32
#include "standin/windowing/custom_control_classes.h"
#else
#include "standin/windowing/window_system.h"
#endif

using namespace standin;

namespace {
// Only InitCustomControls changes these two; registering the classes directly is not counted.
int customControlsCalls = 0;
HINSTANCE lastModule = nullptr;

// The spelling matters: RegisterCustomControlClass compares case and gives a name it does not know
// the swatch's procedure.
constexpr const char* CONTROL_CLASSES[] = {"ColorSwatch", "CustEdit", "SpinnerControl"};

// Whether window exists and is of the class; class names match without regard to case.
bool IsOfClass(HWND window, const char* className) {
  char name[64];
  // A length of 0 means no name was written, so the buffer is not read.
  return GetClassNameA(window, name, sizeof name) > 0 && strcasecmp(name, className) == 0;
}
}  // namespace

int standin::InitCustomControlsCalls() {
  return customControlsCalls;
}
HINSTANCE standin::LastCustomControlsModule() {
  return lastModule;
}

void standin::RegisterCustomControlClasses() {
#ifdef _WIN32
  for (const char* name : CONTROL_CLASSES) RegisterCustomControlClass(name);
#else
  WindowSystem& ws = WindowSystem::Instance();
  // The controls are driven by their interfaces and gestures, not by window messages.
  for (const char* name : CONTROL_CLASSES) {
    // RegisterClass replaces an existing entry, so a class already there is skipped to keep its
    // procedure.
    if (!ws.FindClass(name)) ws.RegisterClass(name, nullptr);
  }
#endif
}

void InitCustomControls(HINSTANCE module) {
  ++customControlsCalls;
  lastModule = module;
  RegisterCustomControlClasses();
}

// Gives null unless both ids lead to controls of the right class. The caller hands the spinner
// back through ReleaseISpinner.
ISpinnerControl* SetupFloatSpinner(HWND page, int spinId, int editId, float minimum,
                                   float maximum, float value, float scale) {
  const HWND spinner = GetDlgItem(page, spinId);
  const HWND edit = GetDlgItem(page, editId);
  if (!IsOfClass(spinner, "SpinnerControl") || !IsOfClass(edit, "CustEdit")) return nullptr;
  return new SpinnerControl(page, spinner, edit, minimum, maximum, value, scale);
}

// Makes a new swatch on each call, even for a window that has one; ColorSwatchControl::Find then
// gives the newest.
IColorSwatch* GetIColorSwatch(HWND swatchWindow, DWORD packed, const char* name) {
  if (!IsOfClass(swatchWindow, "ColorSwatch")) return nullptr;
  return new ColorSwatchControl(swatchWindow, packed, name);
}

void ReleaseISpinner(ISpinnerControl* spinner) { SpinnerControl::ReleaseInterface(spinner); }

void ReleaseIColorSwatch(IColorSwatch* swatch) { ColorSwatchControl::ReleaseInterface(swatch); }
