#pragma once
// lumatide.DLT opened as a plain library, with its module handle as the class registry
// derives it (the load address that the link map reports).
#include <dlfcn.h>
#include <link.h>

#include <string>

#include "host/winapi.h"

namespace resource_test {

class PluginModule {
 public:
  explicit PluginModule(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    link_map* map = nullptr;
    if (!handle) {
      const char* why = dlerror();
      error = why ? why : "cannot be opened";
    } else if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map) {
      instance = reinterpret_cast<HINSTANCE>(map->l_addr);
    } else {
      error = "no link map";
    }
  }
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;
  ~PluginModule() {
    if (handle) dlclose(handle);
  }

  void* Symbol(const char* name) const { return handle ? dlsym(handle, name) : nullptr; }

  void* handle;
  HINSTANCE instance = nullptr;
  std::string error;
};

}  // namespace resource_test
