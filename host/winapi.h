#pragma once
// The subset of the window-system API that the host and its plug-ins use. On Windows it is the
// system's own; elsewhere the stand-in's window manager answers to the same names, types and
// numbers (64-bit forms where a slot holds a pointer).
#include <cstdint>

#include "host/host_api.h"

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>
// The material editor's GetCurrentTime is the host's time, not the old alias of GetTickCount.
#undef GetCurrentTime

#else

// Sized as the window system defines them for 64-bit code: DWORD and LONG stay 32 bits,
// handles and the pointer-sized integers follow the pointer.
using BOOL = int;
using UINT = unsigned int;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using DWORD_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using HWND = struct HWND__*;
using HINSTANCE = struct HINSTANCE__*;
using HDC = struct HDC__*;
using HFONT = struct HFONT__*;
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Calling conventions mean nothing here; the names keep declarations the same on both.
#define WINAPI
#define CALLBACK

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

struct RECT {
  LONG left = 0, top = 0, right = 0, bottom = 0;
};

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;  // the background was not erased: the painter must do it
  RECT rcPaint;
  BOOL fRestore = FALSE, fIncUpdate = FALSE;
  std::uint8_t rgbReserved[32] = {};
};

constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SETTEXT = 0x000C;

constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
// A control asks its parent for the colors to paint with; the result is a brush.
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;

constexpr int GWLP_USERDATA = -21;
// A dialog's slot for the result of a message its procedure handled (returned TRUE for).
constexpr int DWLP_MSGRESULT = 0;

constexpr UINT DLL_PROCESS_DETACH = 0;
constexpr UINT DLL_PROCESS_ATTACH = 1;
constexpr UINT DLL_THREAD_ATTACH = 2;
constexpr UINT DLL_THREAD_DETACH = 3;

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
  return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}

// Window styles.
constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_GROUP = 0x00020000;
constexpr std::uint32_t WS_TABSTOP = 0x00010000;
constexpr std::uint32_t DS_SETFONT = 0x00000040;
constexpr std::uint32_t BS_PUSHBUTTON = 0x0;
constexpr std::uint32_t BS_GROUPBOX = 0x7;
constexpr std::uint32_t SS_LEFT = 0x0;
constexpr std::uint32_t SS_CENTER = 0x1;
constexpr std::uint32_t SS_RIGHT = 0x2;
constexpr std::uint32_t SS_BITMAP = 0xE;

// Resource types.
constexpr std::uint16_t RT_BITMAP = 2;
constexpr std::uint16_t RT_DIALOG = 5;

extern "C" {
// An unknown or destroyed window is harmless: setters do nothing and getters give 0.
HOST_API LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
HOST_API LONG_PTR GetWindowLongPtrA(HWND window, int index);
HOST_API HWND GetDlgItem(HWND dialog, int id);
HOST_API BOOL SetDlgItemTextA(HWND dialog, int id, const char* text);
HOST_API UINT GetDlgItemTextA(HWND dialog, int id, char* text, int capacity);
HOST_API BOOL SetWindowTextA(HWND window, const char* text);
// The control id of a child window; 0 for an unknown window.
HOST_API int GetDlgCtrlID(HWND window);
HOST_API HWND GetParent(HWND window);
// The class name as registered, cut to fit and terminated; its length, or 0.
HOST_API int GetClassNameA(HWND window, char* name, int capacity);
// Marks the window and its children for painting, however many invalidations come first;
// no window: every window. WM_PAINT comes from the message pump until the window is
// validated, by BeginPaint or ValidateRect, or by the default processing of WM_PAINT.
HOST_API BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
HOST_API BOOL ValidateRect(HWND window, const RECT* rect);
// Validates the window, erasing its background first (WM_ERASEBKGND) if that was asked for.
HOST_API HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
HOST_API BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// Queues the message; the message pump delivers queued messages in order.
HOST_API BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Delivers the message at once and returns its result. A dialog procedure returns whether it
// handled the message: if not, the dialog's default processing runs and gives the result;
// if so, the result is what the procedure left at DWLP_MSGRESULT (for WM_INITDIALOG and
// WM_CTLCOLOR... the procedure's own return value).
HOST_API LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// What the window system does with a message that a window procedure leaves to it.
HOST_API LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HOST_API void InitCommonControls();
// Destroys the window and its children: WM_DESTROY to the window, then to its children;
// WM_NCDESTROY to the children, then to the window. Later calls with the handle find nothing.
HOST_API BOOL DestroyWindow(HWND window);
// The WS_TABSTOP control after control (before it with previous set) in template order,
// wrapping around; with no control given, the first (or last).
HOST_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Converts a rectangle from the dialog's units to pixels for the dialog's font.
HOST_API BOOL MapDialogRect(HWND dialog, RECT* rect);
}

#endif

// Resource types by number, as both platforms' callers can pass them (the window system's
// RT_DIALOG and RT_BITMAP are pointers on Windows).
constexpr std::uint16_t RESOURCE_BITMAP = 2;
constexpr std::uint16_t RESOURCE_DIALOG = 5;

// The sizes both platforms share, which the host's files and messages rely on.
static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(WORD) == 2);
static_assert(sizeof(HWND) == sizeof(void*) && sizeof(LONG_PTR) == sizeof(void*) &&
              sizeof(WPARAM) == sizeof(void*) && sizeof(DWORD_PTR) == sizeof(void*));
