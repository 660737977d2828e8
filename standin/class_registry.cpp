/*
 * Loads plug-in libraries and finds class descriptors by super class and class id. LoadLibrary
 * checks the file, opens it, resolves the five required exports, attaches, and then collects the
 * descriptors; a library is listed only once all of that has succeeded. Listed libraries stay open
 * until the registry is destroyed, because Find calls into their descriptors.
 */
#include "standin/class_registry.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "standin/printable_text.h"

namespace {
template <typename Fn>
Fn Export(void* handle, const char* name) {
  return reinterpret_cast<Fn>(dlsym(handle, name));
}
}  // namespace

// The library loaded last goes first. Its entry function has to run before dlclose, which may
// unmap the code.
ClassRegistry::~ClassRegistry() {
  while (!libraries.empty()) {
    Library& lib = *libraries.back();
    if (auto entry = Export<DllMainFn>(lib.handle, "DllMain")) {
      entry(lib.instance, DLL_PROCESS_DETACH, nullptr);
    }
    dlclose(lib.handle);
    libraries.pop_back();
  }
}

// Returns null with error filled in on failure. On success the registry keeps ownership, and the
// pointer stays good as more libraries are added, since each Library is allocated on its own.
const ClassRegistry::Library* ClassRegistry::LoadLibrary(const std::string& path,
                                                         std::string& error) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    error = Printable(path) + ": " + std::strerror(errno);
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    error = path + ": not a file";
    return nullptr;
  }
  // The loader would look a bare file name up on the system's library path: open exactly the
  // file named, as stat found it.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW makes unresolved functions fail here and not at a later call; RTLD_LOCAL keeps the
  // library's symbols from resolving those of libraries loaded afterwards.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = path + ": not a plug-in library (" + (why ? why : "cannot be opened") + ")";
    return nullptr;
  }
  // Closes the handle, so nothing from the library may be used after it.
  auto fail = [&](const std::string& why) -> const Library* {
    dlclose(handle);
    error = path + ": " + why;
    return nullptr;
  };

  auto entry = Export<DllMainFn>(handle, "DllMain");
  auto describe = Export<LibDescriptionFn>(handle, "LibDescription");
  auto count = Export<LibNumberClassesFn>(handle, "LibNumberClasses");
  auto classDesc = Export<LibClassDescFn>(handle, "LibClassDesc");
  auto version = Export<LibVersionFn>(handle, "LibVersion");
  std::string missing;
  // Gathers every absent name so one error lists them all, as in "missing export LibClassDesc,
  // LibVersion".
  for (auto [fn, name] : {std::pair{reinterpret_cast<void*>(entry), "DllMain"},
                          {reinterpret_cast<void*>(describe), "LibDescription"},
                          {reinterpret_cast<void*>(count), "LibNumberClasses"},
                          {reinterpret_cast<void*>(classDesc), "LibClassDesc"},
                          {reinterpret_cast<void*>(version), "LibVersion"}}) {
    if (!fn) missing += std::string(missing.empty() ? "" : ", ") + name;
  }
  if (!missing.empty()) return fail("not a plug-in: missing export " + missing);

  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return fail("no module address");
  auto lib = std::make_unique<Library>();
  lib->path = path;
  lib->handle = handle;
  // The dlopen handle is not an address, so the load address stands in as the module's instance.
  lib->instance = reinterpret_cast<HINSTANCE>(map->l_addr);
  if (!entry(lib->instance, DLL_PROCESS_ATTACH, nullptr)) {
    return fail("the library's entry function refused to attach");
  }
  const char* text = describe();
  lib->description = text ? text : "";
  lib->version = version();
  const int n = count();
  if (n < 0) return fail("the library reports a negative class count");
  for (int i = 0; i < n; ++i) {
    ClassDesc* desc = classDesc(i);
    // One null descriptor rejects the whole library. Indexes count from 0, so "class 2 of 3" is
    // the last.
    if (!desc) {
      entry(lib->instance, DLL_PROCESS_DETACH, nullptr);
      return fail("class " + std::to_string(i) + " of " + std::to_string(n) + " has no descriptor");
    }
    lib->classes.push_back(desc);
  }
  libraries.push_back(std::move(lib));
  return libraries.back().get();
}

// The descriptor must not be null and has to outlive its use by Find; the registry does not delete
// it.
void ClassRegistry::RegisterClass(ClassDesc* desc) { builtIn.push_back(desc); }

// Both ids must match. The first match wins: built-in classes come before plug-in ones, and
// earlier libraries before later ones.
ClassDesc* ClassRegistry::Find(SClass_ID superClass, Class_ID id) const {
  for (ClassDesc* desc : builtIn) {
    if (desc->SuperClassCode() == superClass && desc->ClassIdentity() == id) return desc;
  }
  for (const auto& lib : libraries) {
    for (ClassDesc* desc : lib->classes) {
      if (desc->SuperClassCode() == superClass && desc->ClassIdentity() == id) return desc;
    }
  }
  return nullptr;
}
