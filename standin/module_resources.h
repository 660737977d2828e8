#pragma once
// Resources inside a loaded module (the plug-in library or the program itself), found through
// the module's instance handle as the window system finds them.
#include <cstdint>
#include <span>

#include "host/host_api.h"
#include "host/winapi.h"

constexpr std::uint16_t LANG_EN_US = 1033;

// The bytes of resource (type, id, language) in module, or an empty span when the module is
// unknown or holds no such resource. The bytes stay valid while the module is loaded.
HOST_API std::span<const std::uint8_t> FindModuleResource(HINSTANCE module, std::uint16_t type,
                                                          std::uint16_t id,
                                                          std::uint16_t language = LANG_EN_US);

// The instance handle of the loaded module whose image contains address, or none. A module's
// handle is its load address (the offset the loader added to its link-time addresses).
HOST_API HINSTANCE ModuleOfAddress(const void* address);

// How a module carries its resources: one allocated, read-only section of this name, holding a
// header, then `count` directory entries, then the data. Little-endian; offsets count from the
// start of the section.
constexpr char MODULE_RESOURCE_SECTION[] = ".rsrc";
constexpr std::uint32_t MODULE_RESOURCE_MAGIC = 0x4352534C;  // "LSRC"

struct ModuleResourceHeader {
  std::uint32_t magic;
  std::uint32_t count;
};

struct ModuleResourceEntry {
  std::uint16_t type;
  std::uint16_t id;
  std::uint16_t language;
  std::uint16_t reserved;  // 0
  std::uint32_t offset;
  std::uint32_t size;
};
static_assert(sizeof(ModuleResourceHeader) == 8 && sizeof(ModuleResourceEntry) == 16);
