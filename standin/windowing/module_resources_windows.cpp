// Resources of a loaded module on Windows, through the system's own resource lookup.
#include "standin/windowing/module_resources.h"

namespace standin {

std::span<const std::uint8_t> FindModuleResource(HINSTANCE module, std::uint16_t type,
                                                 std::uint16_t id, std::uint16_t language) {
  if (!module) return {};
  HRSRC found = FindResourceExA(module, MAKEINTRESOURCEA(type), MAKEINTRESOURCEA(id), language);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return {};
  return {static_cast<const std::uint8_t*>(data), SizeofResource(module, found)};
}

HINSTANCE ModuleOfAddress(const void* address) {
  HMODULE module = nullptr;
  const DWORD flags =
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (!GetModuleHandleExA(flags, static_cast<LPCSTR>(address), &module)) return nullptr;
  return module;
}

}  // namespace standin
