#pragma once
// The custom controls' window classes, and what InitCustomControls has seen in this process:
// how often it ran, and the module it was last given.
#include "host/winapi.h"

namespace standin {

// Registers the custom controls' window classes, once: what InitCustomControls does for a
// module, and what the host's own pages rely on.
HOST_API void RegisterCustomControlClasses();

HOST_API int InitCustomControlsCalls();
HOST_API HINSTANCE LastCustomControlsModule();

}  // namespace standin
