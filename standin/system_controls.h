#pragma once
// The window procedures of the window system's own control classes, as far as a page built
// from a dialog template meets them: they keep the dialog's font, and paint (asking their
// parent for colors with WM_CTLCOLORBTN or WM_CTLCOLORSTATIC) when they are painted or their
// text changes.
#include "host/winapi.h"

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
