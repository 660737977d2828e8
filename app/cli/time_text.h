#pragma once
// Times as users write them: ticks (1600), frames (10f) or seconds (0.5s). Frames count at a
// frame rate, a whole number of frames a second that divides TICKS_PER_SECOND, so that every
// frame starts on a tick: frame f is at f x (TICKS_PER_SECOND / fps) ticks.
#include <cstdint>
#include <string>

#include "host/values.h"

namespace lumatide_host {

constexpr int DEFAULT_FPS = TICKS_PER_SECOND / TICKS_PER_FRAME;

struct TimeSpec {
  enum class Unit { TICKS, FRAMES, SECONDS };
  double amount = 0.0;  // whole for ticks
  Unit unit = Unit::TICKS;
};

// "1600", "10f", "2.5f", "0.5s"; false for anything else.
bool ParseTimeText(const std::string& text, TimeSpec& out);

// Whether fps frames a second start each frame on a tick.
bool IsFrameRate(std::int64_t fps);
TimeTick TicksPerFrame(int fps);

// The tick nearest time at fps; false when it lies beyond the host's 32-bit time line.
bool TicksOf(const TimeSpec& time, int fps, TimeTick& ticks);
// Frame f's time at fps; false when it lies beyond the time line.
bool FrameTicks(std::int64_t frame, int fps, TimeTick& ticks);

// The error of a time that has no tick: what (e.g. "frame 20000000 at 30 frames a second")
// "lies beyond the time line (ticks ... to ...)".
std::string BeyondTimeLine(const std::string& what);
// What frame is, in that error: "frame 20000000 at 30 frames a second".
std::string FrameAtRate(std::int64_t frame, int fps);

}  // namespace lumatide_host
