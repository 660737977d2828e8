#pragma once
// lumatide.DLT as the Windows loader loads it: from the folder of the test program, which the
// build shares with the plug-in.
#include <string>

#include "host/winapi.h"

inline std::string PluginDllPath() {
  char self[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string path(self, n);
  return path.substr(0, path.find_last_of("\\/") + 1) + "lumatide.DLT";
}
