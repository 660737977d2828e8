#pragma once
#include <string>

// The lumatide.DLT that the build put beside this program.
std::string DefaultPluginPath();
