#pragma once
// Class descriptors: how the host learns of a plug-in class and creates its objects.
#include "host/host_api.h"
#include "host/values.h"
#include "host/winapi.h"

class ReferenceTarget;

class HOST_API ClassDesc {
 public:
  virtual int IsPublicClass() = 0;
  // A new object; loading is nonzero when the host is about to load it from a scene.
  virtual ReferenceTarget* CreateInstance(int loading) = 0;
  virtual int IsManipulator() { return 0; }
  virtual int OkToCreate() { return 1; }
  virtual const char* DisplayName() = 0;
  virtual SClass_ID SuperClassCode() = 0;
  virtual Class_ID ClassIdentity() = 0;
  virtual const char* CategoryName() = 0;
  virtual const char* InternalName() { return nullptr; }
  virtual HINSTANCE ModuleInstance() { return nullptr; }
  virtual int ClassVersion() { return 1; }
  virtual int NumActionTables() { return 0; }
  virtual int IsDeprecated() { return 0; }
  virtual const char* HelpTopic() { return nullptr; }
  virtual int NumParamBlockDescs() { return 0; }

 protected:
  ~ClassDesc() = default;
};

// What LibVersion gives for a library built against this interface.
constexpr DWORD LIBRARY_VERSION = 110;

// The exports every plug-in library offers the host.
using LibDescriptionFn = const char* (*)();
using LibNumberClassesFn = int (*)();
using LibClassDescFn = ClassDesc* (*)(int);
using LibVersionFn = DWORD (*)();
using DllMainFn = BOOL(WINAPI*)(HINSTANCE instance, DWORD reason, void* reserved);
