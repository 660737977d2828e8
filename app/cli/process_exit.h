#pragma once
// The last things a run of lumatide-host does before it exits, in one place for main.
#include <cstdio>
#include <functional>

namespace lumatide_host {

// Runs command and gives the exit status: its own, or 1 when it throws (reported in one line
// on err, as a last resort: commands report their own failures) or when out or err could not
// be written in full (a full disk, /dev/full, a closed pipe), so a run whose output was lost
// never reports success. Closes out; main passes stdout and stderr.
int RunToExit(const std::function<int()>& command, std::FILE* out, std::FILE* err);

}  // namespace lumatide_host
