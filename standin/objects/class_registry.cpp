/*
 * Loads plug-in libraries through the platform's loader, checks their exports and gathers their
 * class descriptors for lookup by super class and class id. A few small functions, written once
 * for Windows and once for other systems, hide the loader, and HOST_CALLS_ENTRY tells the shared
 * code whether it must run DllMain itself. OpenLibrary adds a library to the list only after its
 * last step has succeeded, so Find and the destructor meet complete entries. A library then stays
 * loaded until the registry is destroyed.
 */
#include "standin/objects/class_registry.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "standin/base/printable_text.h"

#ifdef _WIN32
#include "standin/base/system_message.h"
#else
#include <dlfcn.h>
#include <link.h>
#endif

namespace standin {

namespace {
#ifdef _WIN32
// The system's loader runs the entry function itself, on load and on unload.
constexpr bool HOST_CALLS_ENTRY = false;

void* OpenModule(const std::string& file, std::string& why) {
  // From a full path the loader looks for the library's own imports beside it first.
  std::error_code failed;
  const std::string full = std::filesystem::absolute(file, failed).string();
  // If no absolute path could be made, full is no use, so the loader gets the name as it was
  // given.
  HMODULE module =
      LoadLibraryExA(failed ? file.c_str() : full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  // The error code is read at once, because a later system call on this thread may overwrite it.
  if (!module) why = SystemMessage(GetLastError());
  return module;
}
void* FindExport(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void CloseModule(void* handle) {
  FreeLibrary(static_cast<HMODULE>(handle));
}
HINSTANCE InstanceOf(void* handle) {
  return static_cast<HINSTANCE>(handle);
}
bool IsBareName(const std::string& path) {
  // A backslash or a drive colon also makes a path here: "C:a.dlt" must not get "./" put before
  // it.
  return path.find_first_of("/\\:") == std::string::npos;
}
// The system's loader says itself what it cannot load.
std::string ForeignLibrary(const std::string&) { return ""; }
#else
// No loader here calls DllMain: the host does, right after opening and before closing.
constexpr bool HOST_CALLS_ENTRY = true;

void* OpenModule(const std::string& file, std::string& why) {
  // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a later call.
  // RTLD_LOCAL keeps the library's symbols out of the lookup for others, as every plug-in exports
  // the same names.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* text = dlerror();
    // dlerror may give null, which a std::string must not be built from.
    why = text ? text : "cannot be opened";
  }
  return handle;
}
void* FindExport(void* handle, const char* name) {
  return dlsym(handle, name);
}
void CloseModule(void* handle) {
  dlclose(handle);
}
// A module's handle is its load address, as the entry function sees it.
HINSTANCE InstanceOf(void* handle) {
  link_map* map = nullptr;
  // A load address of 0 also comes out as a null handle, which OpenLibrary reports as "no module
  // address".
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  return reinterpret_cast<HINSTANCE>(map->l_addr);
}
bool IsBareName(const std::string& path) {
  return path.find('/') == std::string::npos;
}
// A Windows library (a PE file starts "MZ") gets a loader's "invalid ELF header" here: say what
// it is and what runs it.
std::string ForeignLibrary(const std::string& file) {
  char start[2] = {};
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return "";
  // A file that cannot be opened or has fewer than two bytes is not called foreign; OpenModule
  // then gives the reason it fails.
  const bool pe = std::fread(start, 1, 2, f) == 2 && start[0] == 'M' && start[1] == 'Z';
  std::fclose(f);
  if (!pe) return "";
  return "a Windows library, which this Linux build cannot load: give it the lumatide.DLT the "
         "Linux build makes (beside lumatide-host), or run the Windows build's lumatide-host.exe "
         "under Wine (wine lumatide-host.exe render)";
}
#endif

// Fn must match the export's real signature: the cast checks nothing, and a missing name gives a
// null function pointer.
template <typename Fn>
Fn Export(void* handle, const char* name) {
  return reinterpret_cast<Fn>(FindExport(handle, name));
}
}  // namespace

ClassRegistry::~ClassRegistry() {
  while (!libraries.empty()) {
    Library& lib = *libraries.back();
    // The entry function is code inside the library, so the detach call has to come before
    // CloseModule unmaps it.
    if (auto entry = Export<DllMainFn>(lib.handle, "DllMain"); entry && HOST_CALLS_ENTRY) {
      entry(lib.instance, DLL_PROCESS_DETACH, nullptr);
    }
    CloseModule(lib.handle);
    // The record goes last, since lib refers to it up to here.
    libraries.pop_back();
  }
}

const ClassRegistry::Library* ClassRegistry::OpenLibrary(const std::string& path,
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
  const std::string file = IsBareName(path) ? "./" + path : path;
  // Asked before the loader is, so that its clearer message replaces the loader's own.
  if (const std::string foreign = ForeignLibrary(file); !foreign.empty()) {
    error = path + ": " + foreign;
    return nullptr;
  }
  std::string why;
  void* handle = OpenModule(file, why);
  if (!handle) {
    error = path + ": not a plug-in library (" + why + ")";
    return nullptr;
  }
  // Once the module is open, failures return through here, so that its handle is closed and error
  // names the path. It must run at most once per handle.
  auto fail = [&](const std::string& reason) -> const Library* {
    CloseModule(handle);
    error = path + ": " + reason;
    return nullptr;
  };

  auto entry = Export<DllMainFn>(handle, "DllMain");
  auto describe = Export<LibDescriptionFn>(handle, "LibDescription");
  auto count = Export<LibNumberClassesFn>(handle, "LibNumberClasses");
  auto classDesc = Export<LibClassDescFn>(handle, "LibClassDesc");
  auto version = Export<LibVersionFn>(handle, "LibVersion");
  // The absent exports are gathered and reported together: without the last two wanted, the
  // message ends "missing export LibClassDesc, LibVersion".
  std::string missing;
  std::vector<std::pair<void*, const char*>> wanted = {
      {reinterpret_cast<void*>(describe), "LibDescription"},
      {reinterpret_cast<void*>(count), "LibNumberClasses"},
      {reinterpret_cast<void*>(classDesc), "LibClassDesc"},
      {reinterpret_cast<void*>(version), "LibVersion"}};
  // Where the loader runs the entry function, it is no export.
  if (HOST_CALLS_ENTRY) wanted.insert(wanted.begin(), {reinterpret_cast<void*>(entry), "DllMain"});
  for (auto [fn, name] : wanted) {
    if (!fn) missing += std::string(missing.empty() ? "" : ", ") + name;
  }
  if (!missing.empty()) return fail("not a plug-in: missing export " + missing);

  const HINSTANCE instance = InstanceOf(handle);
  if (!instance) return fail("no module address");
  auto lib = std::make_unique<Library>();
  lib->path = path;
  lib->handle = handle;
  lib->instance = instance;
  // HOST_CALLS_ENTRY is tested first because entry may be null where the system runs it. The
  // attach comes before the other exports are called, so the library can set itself up; one that
  // refuses gets no detach.
  if (HOST_CALLS_ENTRY && !entry(lib->instance, DLL_PROCESS_ATTACH, nullptr)) {
    return fail("the library's entry function refused to attach");
  }
  const char* text = describe();
  // A null description is kept as an empty one, since a std::string cannot take null.
  lib->description = text ? text : "";
  lib->version = version();
  const int n = count();
  if (n < 0) return fail("the library reports a negative class count");
  for (int i = 0; i < n; ++i) {
    ClassDesc* desc = classDesc(i);
    if (!desc) {
      // The library has accepted the attach, so it is told to detach while its code is still
      // mapped; fail then closes it.
      if (HOST_CALLS_ENTRY) entry(lib->instance, DLL_PROCESS_DETACH, nullptr);
      return fail("class " + std::to_string(i) + " of " + std::to_string(n) + " has no descriptor");
    }
    lib->classes.push_back(desc);
  }
  libraries.push_back(std::move(lib));
  // The list holds pointers to the records, so this address stays good when later libraries make
  // the vector grow.
  return libraries.back().get();
}

void* ClassRegistry::ExportOf(const Library& lib, const char* name) {
  return FindExport(lib.handle, name);
}

void ClassRegistry::AddBuiltInClass(ClassDesc* desc) {
  // The pointer is kept and never deleted here; it must not be null, as Find calls through it
  // unchecked, and must stay valid as long as Find may be called.
  builtIn.push_back(desc);
}

// Both parts of the identity must match. The host's own classes are searched first, then the
// libraries in the order they were opened, so of two classes with the same identity the earlier
// one wins.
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

}  // namespace standin
