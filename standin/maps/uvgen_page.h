#pragma once
// The editor panel of a coordinate generator: a "Coordinates" page added to the stand-in's
// editor before the texture's, as the host's is, with a spinner for each of the standard
// generator's parameters (Offset U and V, Tiling U and V, Angle in degrees). It shows them at
// the editor's time and stores what the user enters there, as one undoable change per
// gesture; it follows the generator it edits.
#include "host/custom_controls.h"
#include "host/editor.h"
#include "host/uvgen.h"

namespace standin {

class HOST_API UVGenPage final : public EditorPanel {
 public:
  // The page's controls, by the parameter's index in the generator's block.
  static constexpr int PARAM_COUNT = 5;
  static constexpr int FIRST_EDIT_ID = 100;
  static constexpr int FIRST_SPINNER_ID = 200;

  UVGenPage(UVGen* generator, MtlEditorParams* params);
  UVGenPage(const UVGenPage&) = delete;
  UVGenPage& operator=(const UVGenPage&) = delete;
  ~UVGenPage();

  Class_ID GetClassIdentity() override;
  // Only a coordinate generator is taken; anything else leaves the panel where it is.
  void AttachTexture(ReferenceTarget* target) override;
  ReferenceTarget* GetTexture() override { return generator; }
  void SetCurrentTime(TimeTick t) override;
  // Shows the generator's values at the current time; each paint does it again, so values
  // memory ran out for, or changed unheard of, are shown then.
  void Reload() override;
  void DeletePanel() override { delete this; }
  void ActivatePanel(int on) override { active = on != 0; }

  TimeTick CurrentTime() const { return currentTime; }
  HWND Page() const { return page; }
  bool Active() const { return active; }
  // The spinner of parameter i, or none (no page, or no memory for it).
  ISpinnerControl* Spinner(int i) const;
  static long LiveCount();

 private:
  static INT_PTR PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Message(HWND window, UINT message, WPARAM wParam);
  void Store(int i);

  UVGen* generator;
  TimeTick currentTime;
  HWND page = nullptr;  // destroyed with the editor's other pages
  ISpinnerControl* spinners[PARAM_COUNT] = {};
  bool active = true;
};

}  // namespace standin
