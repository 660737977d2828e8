#pragma once
// Descriptors of the classes the host itself provides, so that the host creates and loads
// its own objects through the class registry exactly as it does a plug-in's.
#include "host/class_desc.h"

namespace standin {

class ClassRegistry;

class HOST_API BuiltInClassDesc : public ClassDesc {
 public:
  using Factory = ReferenceTarget* (*)();

  BuiltInClassDesc(const char* name, SClass_ID superClass, Class_ID id, bool isPublic,
                             Factory make)
      : name(name), superClass(superClass), id(id), isPublic(isPublic), make(make) {}

  int IsPublicClass() override { return isPublic ? 1 : 0; }
  ReferenceTarget* CreateInstance(int loading) override;
  const char* DisplayName() override { return name; }
  SClass_ID SuperClassCode() override { return superClass; }
  Class_ID ClassIdentity() override { return id; }
  const char* CategoryName() override;

 private:
  const char* name;
  SClass_ID superClass;
  Class_ID id;
  bool isPublic;  // offered to users; the block and the generator are made by their owners
  Factory make;
};

extern HOST_API BuiltInClassDesc checkerMapDesc;
extern HOST_API BuiltInClassDesc solidMapDesc;
extern HOST_API BuiltInClassDesc paramBlockDesc;
extern HOST_API BuiltInClassDesc stdUVGenDesc;

// Registers the four built-in classes above.
HOST_API void RegisterBuiltInClasses(ClassRegistry& registry);

}  // namespace standin
