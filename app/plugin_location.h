#pragma once
#include <string>

// The lumatide.DLT that the build put beside this program.
std::string DefaultPluginPath();
// The library a user named: a bare file name means the one in the current folder, since the
// loader would look a bare name up on the system's library path instead.
std::string PluginPathFromUser(const std::string& path);
