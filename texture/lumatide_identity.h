#pragma once
// Who the library's one class is, fixed when the library is built, and the module whose
// resources hold its panel's page.
#include "host/values.h"
#include "host/winapi.h"

inline constexpr Class_ID LUMATIDE_CLASS_ID(0x0AD22FBE, 0x44F54C8D);
// The name under which the material editor offers the class.
inline constexpr char LUMATIDE_CLASS_NAME[] = "Lumatide 1.0";

// Stored by the library's entry function on every call.
extern HINSTANCE hInstance;
