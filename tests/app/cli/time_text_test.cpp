// Times as users write them, against the arithmetic of the host's clock: 4800 ticks a second,
// a frame at fps frames a second lasting 4800 / fps ticks.
#include "app/cli/time_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/case_name.h"

using namespace lumatide_host;

namespace {
struct TimeCase {
  const char* name;
  std::string text;
  int fps;
  bool taken;   // parsed and on the time line
  TimeTick ticks;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class Times : public ::testing::TestWithParam<TimeCase> {};

TEST_P(Times, MeanWhatTheySay) {
  const TimeCase& c = GetParam();
  TimeSpec time;
  TimeTick ticks = -7;
  const bool taken = ParseTimeText(c.text, time) && TicksOf(time, c.fps, ticks);
  EXPECT_EQ(taken, c.taken);
  if (c.taken) {
    EXPECT_EQ(ticks, c.ticks);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Times,
    ::testing::Values(
        TimeCase{"zero_frames", "0f", 30, true, 0},
        TimeCase{"one_second", "1s", 30, true, 4800},
        TimeCase{"plain_ticks", "4800", 30, true, 4800},
        TimeCase{"negative_ticks", "-5", 30, true, -5},
        TimeCase{"frame_ten_at_30", "10f", 30, true, 1600},           // 10 x 160
        TimeCase{"frame_ten_at_24", "10f", 24, true, 2000},           // 10 x 200
        TimeCase{"frame_ten_at_25", "10f", 25, true, 1920},           // 10 x 192
        TimeCase{"half_frame", "2.5f", 30, true, 400},                // 2.5 x 160
        TimeCase{"negative_frame", "-1f", 60, true, -80},
        TimeCase{"half_second", "0.5s", 24, true, 2400},              // seconds ignore the rate
        TimeCase{"nearest_tick", "0.0001s", 30, true, 0},             // 0.48 ticks
        TimeCase{"nearest_tick_up", "0.0002s", 30, true, 1},          // 0.96 ticks
        TimeCase{"last_tick", "2147483647", 30, true, 2147483647},
        TimeCase{"first_tick", "-2147483648", 30, true, -2147483648},
        TimeCase{"past_last_tick", "2147483648", 30, false, 0},
        TimeCase{"frames_past_the_line", "13421773f", 30, false, 0},  // 13421773 x 160 > 2^31
        TimeCase{"frames_inside_at_60", "13421773f", 60, true, 1073741840},
        TimeCase{"seconds_past_the_line", "447393s", 30, false, 0},
        TimeCase{"fractional_ticks", "1.5", 30, false, 0},
        TimeCase{"unit_alone", "f", 30, false, 0},
        TimeCase{"other_unit", "3m", 30, false, 0},
        TimeCase{"not_finite", "infs", 30, false, 0},
        TimeCase{"empty", "", 30, false, 0}),
    CaseName());

TEST(FrameRate, IsOneThatStartsEveryFrameOnATick) {
  for (int fps : {1, 24, 25, 30, 48, 50, 60, 4800}) EXPECT_TRUE(IsFrameRate(fps)) << fps;
  for (int fps : {0, -30, 7, 29, 9600}) EXPECT_FALSE(IsFrameRate(fps)) << fps;
}

}  // namespace
