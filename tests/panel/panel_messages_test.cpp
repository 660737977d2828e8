// Change messages while the texture's panel is open: what marks it stale and what does not.
// The idle-panel senders and the sub-map names are covered with the panel's own tests.
#include <gtest/gtest.h>

#include "panel/panel_fixture.h"
#include "standin/maps/solid_map.h"

using namespace standin;

namespace panel_test {
namespace {
TEST_F(PanelTest, ChangeDuringThePanelsOwnHandlingLeavesThePanelAlone) {
  auto* map = new SolidMap();
  texture->SetSubMap(1, map);
  Open();
  InvalidateRect(page, nullptr, FALSE);
  Pump();
  ASSERT_EQ(dlg->controlsValid, 1);
  const int paints = PageWindow().paintCount;
  Interval valid = FOREVER;
  texture->UpdateCache(0, valid);

  dlg->inMessage = 1;  // as while it handles a spinner drag
  texture->SetUXPhase(2.5f, 0);  // the block answers with its change message
  map->SetColor(Color(0.5f, 0, 0), 0);
  dlg->inMessage = 0;

  EXPECT_TRUE(texture->validInterval.Empty());
  EXPECT_EQ(dlg->controlsValid, 1);
  EXPECT_FALSE(PageWindow().paintPending);
  Pump();
  EXPECT_EQ(PageWindow().paintCount, paints);
}

TEST_F(PanelTest, SetSubMapWithAPanelShowsTheNewNames) {
  Open();
  auto* map = new SolidMap();
  map->SetName("Foam");
  texture->SetSubMap(1, map);
  EXPECT_EQ(Text(IDC_LOW_MAP), "Foam (Solid)");
  texture->SetSubMap(1, nullptr);
  EXPECT_EQ(Text(IDC_LOW_MAP), UNDEFINED);
  EXPECT_EQ(Text(IDC_HIGH_MAP), UNDEFINED);
}
}  // namespace
}  // namespace panel_test
