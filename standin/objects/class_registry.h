#pragma once
// The host's class registry: loads plug-in libraries, calls their entry function and exports,
// and keeps their class descriptors.
#include <memory>
#include <string>
#include <vector>

#include "host/class_desc.h"

namespace standin {

class HOST_API ClassRegistry {
 public:
  struct Library {
    std::string path;
    void* handle = nullptr;
    HINSTANCE instance = nullptr;  // the module's load address, as its entry function saw it
    std::string description;
    DWORD version = 0;
    std::vector<ClassDesc*> classes;
  };

  ClassRegistry() = default;
  ClassRegistry(const ClassRegistry&) = delete;
  ClassRegistry& operator=(const ClassRegistry&) = delete;
  // Unloads every library, newest first.
  ~ClassRegistry();

  // Opens the library at path (a bare file name: the one in the current folder), calls its
  // entry function for the process attach and keeps its class descriptors. On failure gives
  // none and a one-line error naming the file.
  const Library* OpenLibrary(const std::string& path, std::string& error);
  // An export of an open library by name, or none: for a caller that checks them one by one.
  static void* ExportOf(const Library& lib, const char* name);
  // Classes the host itself provides.
  void AddBuiltInClass(ClassDesc* desc);

  const std::vector<std::unique_ptr<Library>>& Libraries() const { return libraries; }
  // The descriptor of a class by its identity, from the host or a loaded library; or none.
  ClassDesc* Find(SClass_ID superClass, Class_ID id) const;

 private:
  std::vector<std::unique_ptr<Library>> libraries;
  std::vector<ClassDesc*> builtIn;
};

}  // namespace standin
