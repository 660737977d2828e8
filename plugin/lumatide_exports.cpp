// The library's entry function and its four exports, the whole of what the host sees before
// any texture exists.
#include "host/custom_controls.h"
#include "plugin/lumatide_class_desc.h"
#include "texture/lumatide_identity.h"

#define LUMATIDE_EXPORT extern "C" __attribute__((visibility("default")))

HINSTANCE hInstance = nullptr;

namespace {
// The loader serialises entry calls, so a plain flag does.
int controlsInitialized = 0;
}  // namespace

LUMATIDE_EXPORT BOOL DllMain(HINSTANCE instance, DWORD, void*) {
  hInstance = instance;
  if (!controlsInitialized) {
    controlsInitialized = 1;
    InitCustomControls(hInstance);
    InitCommonControls();
  }
  return TRUE;
}

LUMATIDE_EXPORT const char* LibDescription() { return "Lumatide 1.0 Material -- Orbenvale 97"; }

LUMATIDE_EXPORT int LibNumberClasses() { return 1; }

LUMATIDE_EXPORT ClassDesc* LibClassDesc(int i) { return i == 0 ? &lumatideDesc : nullptr; }

LUMATIDE_EXPORT DWORD LibVersion() { return 110; }
