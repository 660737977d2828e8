#pragma once
// Resources inside a loaded module (the plug-in library or the program itself), found through
// the module's instance handle as the window system finds them.
#include <cstdint>
#include <span>

#include "host/host_api.h"
#include "host/winapi.h"

namespace standin {

constexpr std::uint16_t LANG_EN_US = 1033;

// The bytes of resource (type, id, language) in module, or an empty span when the module is
// unknown or holds no such resource. The bytes stay valid while the module is loaded.
HOST_API std::span<const std::uint8_t> FindModuleResource(HINSTANCE module, std::uint16_t type,
                                                          std::uint16_t id,
                                                          std::uint16_t language = LANG_EN_US);

// The instance handle of the loaded module whose image contains address, or none. A module's
// handle is its load address (the offset the loader added to its link-time addresses).
HOST_API HINSTANCE ModuleOfAddress(const void* address);

}  // namespace standin
