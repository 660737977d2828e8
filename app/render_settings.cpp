/*
 * Registers the size, thread and quiet options with callbacks that write straight into the
 * settings object. They capture this, so the object must stay alive and in place until parsing is
 * over.
 */
#include "app/render_settings.h"

#include <algorithm>
#include <thread>

#include "app/number_text.h"

namespace {
constexpr int MAX_THREADS = 1024;

// Stores the side only when the whole check passes: 16384 is taken, while 0 and 16385 give an
// error and leave side as it was.
bool ParseSide(const std::string& text, int& side, std::string& error) {
  std::int64_t n = 0;
  if (!ParseInteger(text, 1, RenderSettings::MAX_SIDE, n)) {
    error = "'" + text + "' is not a size from 1 to " + std::to_string(RenderSettings::MAX_SIDE);
    return false;
  }
  side = static_cast<int>(n);
  return true;
}
}  // namespace

void RenderSettings::Register(OptionParser& parser) {
  // hardware_concurrency may return 0 when the count is unknown; max turns that into one thread.
  threads = std::max(1u, std::thread::hardware_concurrency());
  parser.Value("--size", [this](const std::string& v, std::string& error) {
    // If the width is refused, the height is not tried, so the error is set once.
    return ParseSide(v, width, error) && ParseSide(v, height, error);
  });
  parser.Value("--width", [this](const std::string& v, std::string& error) {
    return ParseSide(v, width, error);
  });
  parser.Value("--height", [this](const std::string& v, std::string& error) {
    return ParseSide(v, height, error);
  });
  parser.Value("--threads", [this](const std::string& v, std::string& error) {
    std::int64_t n = 0;
    if (!ParseInteger(v, 1, MAX_THREADS, n)) {
      error = "'" + v + "' is not a thread count from 1 to " + std::to_string(MAX_THREADS);
      return false;
    }
    threads = static_cast<int>(n);
    return true;
  });
  parser.Flag("--quiet", [this] { quiet = true; });
}

std::string RenderSettings::Help() {
  return "  --size N              N x N pixels (default 512 x 512), from 1 to 16384 a side\n"
         "  --width W, --height H the picture's width and height\n"
         "  --threads N           threads sharing the rows (default: one per core)\n"
         "  --quiet               print nothing but errors\n";
}
