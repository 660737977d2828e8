/*
 * Reports finished frames as a line each or as a bar redrawn in place. For the bar, Start draws it
 * empty, each FrameDone counts and redraws, and Finish ends its line; the other styles print
 * nothing in Start and Finish. The count is a plain member, so calls must not overlap, and the
 * clock runs from construction.
 */
#include "app/output/progress.h"

#include <unistd.h>

#include <cstdint>

#include "host/float_convert.h"
#include "standin/base/printable_text.h"

namespace lumatide_host {

namespace {
std::string Duration(double seconds) {
  std::int64_t s = 0;
  // Adding a half before truncating rounds to the nearest second: 59.6 prints as "1:00". A time
  // that does not convert prints as "?".
  if (!TruncateToInt64(seconds + 0.5, s) || s < 0) return "?";
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(s / 60),
                  static_cast<long long>(s % 60));
  }
  return text;
}
}  // namespace

Progress::Style Progress::StyleFor(bool quiet, std::FILE* out) {
  if (quiet) return Style::QUIET;
  return isatty(fileno(out)) ? Style::BAR : Style::LINES;
}

Progress::Progress(std::int64_t total, Style style, std::FILE* out)
    : total(total), style(style), out(out) {}

void Progress::FrameDone(int frame, const std::string& path) {
  ++done;
  if (style == Style::LINES) {
    std::fprintf(out, "frame %d (%lld of %lld): %s\n", frame, static_cast<long long>(done),
                 static_cast<long long>(total),
                 standin::Printable(path).c_str());
    return;
  }
  if (style == Style::BAR) DrawBar();
}

void Progress::Start() {
  if (style == Style::BAR) DrawBar();
}

void Progress::DrawBar() {
  constexpr int WIDTH = 30;
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // 20 of 80 frames in 10 s make a rate of 2, so the 60 left take "0:30".
  const double rate = elapsed > 0.0 ? static_cast<double>(done) / elapsed : 0.0;
  // Multiplied before the integer division, so 5 of 12 frames fill 12 marks; dividing first would
  // give 0 until the end. total must not be 0.
  const int filled = static_cast<int>(done * WIDTH / total);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(WIDTH, '.');
  const std::string left = rate > 0.0 ? Duration(static_cast<double>(total - done) / rate) : "?";
  std::fprintf(out, "\r[%s] %lld/%lld frames  %.1f frames/s  %s left  ", bar.c_str(),
               static_cast<long long>(done), static_cast<long long>(total), rate, left.c_str());
  // Without a newline the text could sit in the stream's buffer, so it is flushed.
  std::fflush(out);
}

void Progress::Finish() {
  if (style == Style::BAR) std::fputc('\n', out);
}

}  // namespace lumatide_host
