#pragma once
// The editor panel of a coordinate generator. The stand-in's generator has no controls to
// show, but its panel adds its own empty "Coordinates" page to the stand-in's editor as the
// host's does, so the order of the pages can be seen; it follows the editor's time and the
// generator it edits.
#include "host/editor.h"
#include "host/uvgen.h"

class HOST_API UVGenPanel final : public EditorPanel {
 public:
  UVGenPanel(UVGen* generator, MtlEditorParams* params);
  UVGenPanel(const UVGenPanel&) = delete;
  UVGenPanel& operator=(const UVGenPanel&) = delete;
  ~UVGenPanel();

  Class_ID GetClassIdentity() override;
  // Only a coordinate generator is taken; anything else leaves the panel where it is.
  void AttachTexture(ReferenceTarget* target) override;
  ReferenceTarget* GetTexture() override { return generator; }
  void SetCurrentTime(TimeTick t) override { currentTime = t; }
  void Reload() override {}  // no controls to reload
  void DeletePanel() override { delete this; }
  void ActivatePanel(int on) override { active = on != 0; }

  TimeTick CurrentTime() const { return currentTime; }
  HWND Page() const { return page; }
  bool Active() const { return active; }
  static long LiveCount();

 private:
  UVGen* generator;
  TimeTick currentTime;
  HWND page = nullptr;  // destroyed with the editor's other pages
  bool active = true;
};
