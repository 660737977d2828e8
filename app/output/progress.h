#pragma once
// How far an animation has got: on a terminal a bar with frames done, rate and time left; else
// a plain line per frame; nothing when quiet.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace lumatide_host {

class Progress {
 public:
  enum class Style { QUIET, LINES, BAR };
  // BAR when out is a terminal, LINES otherwise, QUIET when quiet.
  static Style StyleFor(bool quiet, std::FILE* out);

  // total in 64 bits: a range of int frames may hold 2^32 of them.
  Progress(std::int64_t total, Style style, std::FILE* out);
  // Shows the empty bar, so a run says at once that it has started.
  void Start();
  void FrameDone(int frame, const std::string& path);
  // Ends the bar's line.
  void Finish();

 private:
  void DrawBar();

  std::int64_t total;
  std::int64_t done = 0;
  Style style;
  std::FILE* out;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

}  // namespace lumatide_host
