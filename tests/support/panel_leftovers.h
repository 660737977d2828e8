#pragma once
// What an open texture panel keeps alive in the stand-in: windows, spinners, swatches,
// coordinate panels, display handles, host objects. Counted before a panel opens and after
// it has closed and its texture has gone, they show what was left behind.
#include <cstddef>
#include <string>

#include "host/reference.h"
#include "standin/windowing/color_swatch_control.h"
#include "standin/images/display_texture.h"
#include "standin/windowing/spinner_control.h"
#include "standin/maps/uvgen_page.h"
#include "standin/windowing/window_system.h"

using namespace standin;

struct PanelLiveCounts {
  std::size_t windows = WindowSystem::Instance().WindowCount();
  long spinners = SpinnerControl::LiveCount();
  long swatches = ColorSwatchControl::LiveCount();
  long coordPanels = UVGenPage::LiveCount();
  long handles = DisplayTexture::LiveCount();
  long objects = Animatable::LiveCount();

  // What there is more or less of now than in before ("spinners 2 more, windows 1 less"), or
  // nothing when the counts are the same.
  std::string ChangedSince(const PanelLiveCounts& before) const {
    std::string changed;
    auto note = [&](const char* what, long now, long then) {
      if (now == then) return;
      if (!changed.empty()) changed += ", ";
      changed += what + (" " + std::to_string(now > then ? now - then : then - now)) +
                 (now > then ? " more" : " less");
    };
    note("windows", static_cast<long>(windows), static_cast<long>(before.windows));
    note("spinners", spinners, before.spinners);
    note("swatches", swatches, before.swatches);
    note("coordinate panels", coordPanels, before.coordPanels);
    note("display handles", handles, before.handles);
    note("host objects", objects, before.objects);
    return changed;
  }
};
