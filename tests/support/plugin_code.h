#pragma once
// For programs that link the plug-in's code itself rather than loading lumatide.DLT.
#include "host/winapi.h"
#include "standin/windowing/module_resources.h"

using namespace standin;

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, void* reserved) noexcept;

// Attaches the plug-in's code as the loader attaches lumatide.DLT, so the editor finds
// template 1038 in this program's own resources.
inline void AttachPluginCode() {
  static const int inThisProgram = 0;
  DllMain(ModuleOfAddress(&inThisProgram), DLL_PROCESS_ATTACH, nullptr);
}
