#pragma once
// The validator's fixture plug-in (tests/app/fixtures/broken_plugin.cpp) as the build makes it:
// "sound", and once per defect, named after it in lower case.
#include <string>

inline std::string BrokenPlugin(const std::string& name) {
  return std::string(BROKEN_PLUGINS) + "/" + name + ".DLT";
}
