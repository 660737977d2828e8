// The panel page's messages: user edits become undoable parameter changes.
#include "host/hold.h"
#include "panel/lumatide_dlg.h"
#include "resources/resource_ids.h"
#include "texture/lumatide.h"

namespace {
// Ties a spinner to its edit field, its upper limit (the lower is 0 for each row) and a first
// value. A row's position is the index into spinner, which LoadControls and SPINNER_CHANGED also
// use, so reordering the rows alone would connect controls to the wrong parameters.
struct SpinnerBinding {
  int spinId, editId;
  float maximum, placeholder;
};
// In the order of the panel's spinner fields. The values are placeholders until
// LoadControls shows the texture's own.
constexpr SpinnerBinding SPINNERS[4] = {
    {IDC_UX_PHASE_SPIN, IDC_UX_PHASE_EDIT, 100.0f, 0.5f},
    {IDC_UX_ITER_SPIN, IDC_UX_ITER_EDIT, 10.0f, 0.01f},
    {IDC_VY_PHASE_SPIN, IDC_VY_PHASE_EDIT, 100.0f, 0.5f},
    {IDC_VY_ITER_SPIN, IDC_VY_ITER_EDIT, 10.0f, 0.01f},
};

const char* const PARAMETER_CHANGE = "Parameter Change";
const char* const COLOR_CHANGE = "Color Change";
}  // namespace

INT_PTR LumatideDlg::PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // A control that cannot be had leaves the panel incomplete, and so not made.
      for (int i = 0; i < 4; ++i) {
        const SpinnerBinding& b = SPINNERS[i];
        spinner[i] =
            SetupFloatSpinner(window, b.spinId, b.editId, 0.0f, b.maximum, b.placeholder, 0.1f);
        // The entries not reached stay null, which the destructor skips when Create deletes the
        // incomplete panel.
        if (!spinner[i]) {
          complete = false;
          return TRUE;
        }
        // Rows 1 and 3 are the Iter spinners, whose range ends at 10 instead of 100.
        if (i == 1 || i == 3) spinner[i]->SetScale(0.01f);
      }
      for (int i = 0; i < 2; ++i) {
        const CStr name = texture->GetSubTexmapSlotName(i);
        // Adding i works only while the second swatch's id directly follows IDC_HIGH_SWATCH.
        swatch[i] = GetIColorSwatch(GetDlgItem(window, IDC_HIGH_SWATCH + i),
                                    PackRGB(texture->inputColor[i]), name.data());
        if (!swatch[i]) {
          complete = false;
          return TRUE;
        }
      }
      return TRUE;

    case WM_PAINT:
      if (!controlsValid) {
        // Set before Reload, because a failed load clears it again through ControlsNotLoaded; set
        // afterwards, it would hide that failure and the next paint would not retry.
        controlsValid = 1;
        painting = 1;
        Reload();
        painting = 0;
      }
      // FALSE leaves the message to the dialog's default processing, which validates the window;
      // otherwise WM_PAINT would keep coming.
      return FALSE;

    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_SWAP:
          texture->SwapInputs();
          swatch[0]->SetColor(PackRGB(texture->inputColor[0]), 0);
          swatch[1]->SetColor(PackRGB(texture->inputColor[1]), 0);
          UpdateSubMapNames();
          texture->NotifyChanged();
          RefreshEditorDisplay();
          break;
        case IDC_HIGH_MAP:
          // The third argument is the index of the map slot, 0 here and 1 for the low map.
          PostMessageA(editorWindow, EDITOR_MAP_BUTTON, 0, reinterpret_cast<LPARAM>(texture));
          break;
        case IDC_LOW_MAP:
          PostMessageA(editorWindow, EDITOR_MAP_BUTTON, 1, reinterpret_cast<LPARAM>(texture));
          break;
        default:
          break;
      }
      return FALSE;

    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      editorParams->HandleMouseMessage(window, message, wParam, lParam);
      return FALSE;

    case SPINNER_CHANGED:
      // During a drag SPINNER_PRESSED has already opened the hold; a change that finds none open
      // starts its own.
      if (!theHold.Holding()) theHold.Begin();
      switch (LOWORD(wParam)) {
        case IDC_UX_PHASE_SPIN:
          texture->SetUXPhase(spinner[0]->GetFloatValue(), currentTime);
          break;
        case IDC_UX_ITER_SPIN:
          texture->SetUXIter(spinner[1]->GetFloatValue(), currentTime);
          break;
        case IDC_VY_PHASE_SPIN:
          texture->SetVYPhase(spinner[2]->GetFloatValue(), currentTime);
          break;
        case IDC_VY_ITER_SPIN:
          texture->SetVYIter(spinner[3]->GetFloatValue(), currentTime);
          break;
        default:
          break;
      }
      return FALSE;

    case SPINNER_PRESSED:
    case SWATCH_PRESSED:
      theHold.Begin();
      return FALSE;

    case SPINNER_RELEASED:
      // A nonzero high word keeps the edit as one undoable step; zero cancels the hold.
      if (HIWORD(wParam)) {
        theHold.Accept(PARAMETER_CHANGE);
      } else {
        theHold.Cancel();
      }
      texture->NotifyChanged();
      RefreshEditorDisplay();
      return FALSE;

    case SWATCH_CHANGED: {
      const int index = LOWORD(wParam) == IDC_HIGH_SWATCH ? 0 : 1;
      // Hides the member of the same name: here it means that this single message is the whole
      // edit, so it opens and accepts its own hold.
      const bool complete = HIWORD(wParam) != 0;
      if (complete) theHold.Begin();
      // The packed color survives the round trip: byte 128 becomes 128/255, and PackRGB truncates
      // 128.5 back to 128.
      texture->SetColor(index, Color(swatch[index]->GetColor()), currentTime);
      if (complete) {
        theHold.Accept(PARAMETER_CHANGE);
        texture->NotifyChanged();
        RefreshEditorDisplay();
      }
      return FALSE;
    }

    case SWATCH_RELEASED:
      if (HIWORD(wParam)) {
        theHold.Accept(COLOR_CHANGE);
      } else {
        theHold.Cancel();
      }
      return FALSE;

    // Accepts the hold that SPINNER_CHANGED opened when there was no press.
    case EDIT_CONFIRMED:
      theHold.Accept(PARAMETER_CHANGE);
      texture->NotifyChanged();
      RefreshEditorDisplay();
      return FALSE;

    default:
      return FALSE;
  }
}
