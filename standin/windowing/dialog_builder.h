#pragma once
// Dialogs made from binary dialog templates, as the window system's dialog manager makes them.
#include <cstdint>
#include <span>
#include <string>

#include "host/winapi.h"
#include "standin/windowing/dialog_template.h"

namespace standin {

// Base units of a dialog font in pixels: dialog units map to du * x / 4 and du * y / 8.
struct DialogBaseUnits {
  int x = 0, y = 0;
};

// The stand-in has no font metrics: every face is taken as "MS Sans Serif", whose 8-point
// average character cell is 6 x 13 pixels, scaled with the point size; without DS_SETFONT
// the system font's 8 x 16.
HOST_API DialogBaseUnits BaseUnitsFor(const DialogTemplate& t);
// Dialog units to pixels, rounded to nearest as the window system's MulDiv does.
HOST_API RECT DialogUnitsToPixels(const RECT& du, DialogBaseUnits base);

// Creates the dialog and its controls in template order (every control class must be
// registered, or nothing is created), then sends WM_INITDIALOG with param to proc before it
// returns. Gives none, with the reason in error, for a malformed template, an unknown class
// or parent, or a dialog that destroyed itself while initialising.
HOST_API HWND CreateDialogFromTemplate(std::span<const std::uint8_t> bytes, HWND parent,
                                       DLGPROC proc, LPARAM param, std::string& error);
// The same from a template already read, or made in code by the host's own pages.
HOST_API HWND CreateDialogFromTemplate(const DialogTemplate& t, HWND parent, DLGPROC proc,
                                       LPARAM param, std::string& error);

}  // namespace standin
