/*
 * Turns a dialog template into a dialog window and its controls in the WindowSystem. The overload
 * taking bytes parses them and passes the result to the other, which does the work in a fixed
 * order: check the parent and classes, create the dialog, hand out the font, create the controls,
 * send WM_INITDIALOG, then set the focus and show. Failures it detects give null and a reason in
 * error; running out of memory is thrown.
 */
#include "standin/windowing/dialog_builder.h"

#include <cstdio>
#include <new>
#include <optional>
#include <vector>

#include "standin/windowing/window_system.h"

namespace standin {

namespace {
// a * b / c rounded half away from zero; c is positive here.
int MulDiv(int a, int b, int c) {
  // The product is formed in 64 bits so it cannot overflow. Half the divisor is added away from
  // zero: 13 * 9 / 8 is (117 + 4) / 8 = 15, and -3 * 6 / 4 is (-18 - 2) / 4 = -5.
  const long long n = static_cast<long long>(a) * b;
  return static_cast<int>(n >= 0 ? (n + c / 2) / c : (n - c / 2) / c);
}

// An ordinal is looked up among the predefined atoms only, a name among the registered classes.
// The error is written only when nothing is found.
std::optional<std::string> ClassOf(const TemplateName& name, std::string& error) {
  if (name.ordinal) {
    if (auto cls = WindowSystem::PredefinedClass(*name.ordinal)) return cls;
    char atom[8];
    std::snprintf(atom, sizeof atom, "0x%04X", static_cast<unsigned>(*name.ordinal));
    error = std::string("unknown window class atom ") + atom;
    return std::nullopt;
  }
  if (auto cls = WindowSystem::Instance().FindClass(name.text)) return cls;
  error = "window class \"" + name.text + "\" is not registered";
  return std::nullopt;
}

RECT Box(int x, int y, int cx, int cy) { return RECT{x, y, x + cx, y + cy}; }
}  // namespace

DialogBaseUnits BaseUnitsFor(const DialogTemplate& t) {
  if (!t.hasFont) return {8, 16};
  // A 9-point font gives 7 by 15: 6.75 and 14.625, rounded.
  return {MulDiv(6, t.pointSize, 8), MulDiv(13, t.pointSize, 8)};
}

RECT DialogUnitsToPixels(const RECT& du, DialogBaseUnits base) {
  return RECT{MulDiv(du.left, base.x, 4), MulDiv(du.top, base.y, 8),
              MulDiv(du.right, base.x, 4), MulDiv(du.bottom, base.y, 8)};
}

HWND CreateDialogFromTemplate(std::span<const std::uint8_t> bytes, HWND parent, DLGPROC proc,
                              LPARAM param, std::string& error) {
  const std::optional<DialogTemplate> t = DialogTemplate::Parse(bytes, error);
  return t ? CreateDialogFromTemplate(*t, parent, proc, param, error) : nullptr;
}

HWND CreateDialogFromTemplate(const DialogTemplate& t, HWND parent, DLGPROC proc,
                              LPARAM param, std::string& error) {
  WindowSystem& ws = WindowSystem::Instance();
  if (parent && !ws.Exists(parent)) {
    error = "unknown parent window";
    return nullptr;
  }

  // Every class is resolved before anything is created, so a failure leaves no windows.
  std::string dialogClass = DIALOG_CLASS;
  // Neither an ordinal nor a name means the standard dialog class.
  if (t.windowClass.ordinal || !t.windowClass.text.empty()) {
    std::optional<std::string> cls = ClassOf(t.windowClass, error);
    if (!cls) return nullptr;
    dialogClass = *cls;
  }
  std::vector<std::string> itemClasses;
  for (const DialogItemTemplate& item : t.items) {
    std::optional<std::string> cls = ClassOf(item.windowClass, error);
    if (!cls) return nullptr;
    itemClasses.push_back(*cls);
  }

  const DialogBaseUnits base = BaseUnitsFor(t);
  WindowDesc desc;
  desc.className = dialogClass;
  desc.text = t.title;
  desc.dialogRect = Box(t.x, t.y, t.cx, t.cy);
  desc.rect = DialogUnitsToPixels(desc.dialogRect, base);
  // Made hidden: a visible template's dialog is shown once it is initialised.
  desc.style = t.style & ~WS_VISIBLE;
  desc.parent = parent;
  const HWND dialog = ws.Create(desc, proc);
  if (!dialog) {
    error = "the dialog window cannot be created";
    return nullptr;
  }
  ws.SetBaseUnits(dialog, base.x, base.y);
  // The template's font goes to the dialog, then to each control as it is made.
  const HFONT font = t.hasFont ? ws.NewFont() : nullptr;
  if (font) {
    ws.SetFont(dialog, font);
    // This reaches the dialog procedure before WM_INITDIALOG, so the procedure must cope with a
    // message before its own setup.
    ws.Send(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  }

  HWND focus = nullptr;
  try {
    for (std::size_t i = 0; i < t.items.size(); ++i) {
      const DialogItemTemplate& item = t.items[i];
      WindowDesc control;
      // itemClasses has one entry per item, in the same order.
      control.className = itemClasses[i];
      control.text = item.title.text;
      control.titleResource = item.title.ordinal;
      control.dialogRect = Box(item.x, item.y, item.cx, item.cy);
      control.rect = DialogUnitsToPixels(control.dialogRect, base);
      control.style = item.style;
      control.id = item.id;
      control.parent = dialog;
      const HWND made = ws.Create(control);
      if (font) ws.Send(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    }
    // Null is not in the tab order, so this gives the first tab stop, or null if there is none.
    focus = ws.NextTabStop(dialog, nullptr, false);
  } catch (const std::bad_alloc&) {
    ws.Destroy(dialog);  // no half-made dialog is left
    throw;
  }

  // FALSE means the procedure placed the focus itself.
  const LRESULT placeFocus = ws.Send(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param);
  // The procedure may have destroyed the dialog, so the handle is checked before it is used again.
  if (!ws.Exists(dialog)) {
    error = "the dialog destroyed itself while initialising";
    return nullptr;
  }
  if (placeFocus) ws.SetFocus(focus);
  // Tests the template's style, as the flag was removed from the window's own.
  if (t.style & WS_VISIBLE) ws.Show(dialog);
  return dialog;
}

}  // namespace standin
