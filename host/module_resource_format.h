#pragma once
// How a module carries its resources on ELF systems (a Windows DLL holds the system's resource
// directory instead), the layout the build writes and the
// host's resource lookup reads: one allocated, read-only section of this name, holding a
// header, then `count` directory entries, then the data. Little-endian; offsets count from the
// start of the section.
#include <cstdint>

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
