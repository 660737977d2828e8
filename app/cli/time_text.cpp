#include "app/cli/time_text.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "app/cli/number_text.h"

namespace lumatide_host {

namespace {
using Limits = std::numeric_limits<TimeTick>;

bool Nearest(double ticks, TimeTick& out) {
  const double rounded = std::nearbyint(ticks);
  if (!(rounded >= Limits::min() && rounded <= Limits::max())) return false;
  out = static_cast<TimeTick>(rounded);
  return true;
}
}  // namespace

bool ParseTimeText(const std::string& text, TimeSpec& out) {
  if (text.empty()) return false;
  const char last = text.back();
  if (last == 'f' || last == 's') {
    double amount = 0.0;
    if (!ParseNumber(text.substr(0, text.size() - 1), amount)) return false;
    out = {amount, last == 'f' ? TimeSpec::Unit::FRAMES : TimeSpec::Unit::SECONDS};
    return true;
  }
  // Whole ticks, checked against the time line later, with the other forms.
  std::int64_t ticks = 0;
  if (!ParseInteger(text, INT64_MIN, INT64_MAX, ticks)) return false;
  out = {static_cast<double>(ticks), TimeSpec::Unit::TICKS};
  return true;
}

bool IsFrameRate(std::int64_t fps) {
  return fps >= 1 && fps <= TICKS_PER_SECOND && TICKS_PER_SECOND % fps == 0;
}

TimeTick TicksPerFrame(int fps) { return TICKS_PER_SECOND / fps; }

bool TicksOf(const TimeSpec& time, int fps, TimeTick& ticks) {
  switch (time.unit) {
    case TimeSpec::Unit::TICKS:
      return Nearest(time.amount, ticks);
    case TimeSpec::Unit::FRAMES:
      return Nearest(time.amount * TicksPerFrame(fps), ticks);
    case TimeSpec::Unit::SECONDS:
      return Nearest(time.amount * TICKS_PER_SECOND, ticks);
  }
  return false;
}

bool FrameTicks(std::int64_t frame, int fps, TimeTick& ticks) {
  const std::int64_t t = frame * TicksPerFrame(fps);  // both well inside 64 bits
  if (t < Limits::min() || t > Limits::max()) return false;
  ticks = static_cast<TimeTick>(t);
  return true;
}

std::string BeyondTimeLine(const std::string& what) {
  return what + " lies beyond the time line (ticks " + std::to_string(Limits::min()) + " to " +
         std::to_string(Limits::max()) + ")";
}

std::string FrameAtRate(std::int64_t frame, int fps) {
  return "frame " + std::to_string(frame) + " at " + std::to_string(fps) + " frames a second";
}

}  // namespace lumatide_host
