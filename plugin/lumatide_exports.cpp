// The library's entry function and its four exports, the whole of what the host sees before
// any texture exists.
#include "host/custom_controls.h"
#include "host/memory_policy.h"
#include "plugin/lumatide_class_desc.h"
#include "texture/lumatide_identity.h"

#ifdef _WIN32
// The kit's cmake/lumatide_plugin_exports.def names the exports; DllMain is the entry point,
// not one of them.
#define LUMATIDE_EXPORT extern "C"
#else
#define LUMATIDE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

HINSTANCE hInstance = nullptr;

namespace {
// The loader serialises entry calls, so a plain flag does.
int controlsInitialized = 0;
}  // namespace

LUMATIDE_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD, void*) noexcept {
  hInstance = instance;
  if (!controlsInitialized) {
    // Controls that cannot be registered refuse the attach; the next one tries again.
    const bool initialized = CompletesWithinMemory([] {
      InitCustomControls(hInstance);
      InitCommonControls();
    });
    if (!initialized) return FALSE;
    controlsInitialized = 1;
  }
  return TRUE;
}

LUMATIDE_EXPORT const char* LibDescription() noexcept {
  return "Lumatide 1.0 Material -- Orbenvale 97";
}

LUMATIDE_EXPORT int LibNumberClasses() noexcept { return 1; }

LUMATIDE_EXPORT ClassDesc* LibClassDesc(int i) noexcept {
  return i == 0 ? &lumatideDesc : nullptr;
}

LUMATIDE_EXPORT DWORD LibVersion() noexcept { return 110; }
