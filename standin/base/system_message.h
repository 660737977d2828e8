#pragma once
// The Windows system's own text for an error code.
#include <string>

#include "host/winapi.h"

namespace standin {

// One line, without the closing full stop; the code itself when the system has no text.
std::string SystemMessage(DWORD code);

}  // namespace standin
