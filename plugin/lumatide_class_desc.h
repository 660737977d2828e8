#pragma once
// The texture class's descriptor and the library's globals.
#include "host/class_desc.h"
#include "host/winapi.h"

extern Class_ID LUMATIDE_CLASS_ID;
// The module handle the entry function received; the panel's dialog lives in its resources.
extern HINSTANCE hInstance;

class LumatideClassDesc : public ClassDesc {
 public:
  int IsPublicClass() override;
  ReferenceTarget* CreateInstance(int loading) override;
  const char* DisplayName() override;
  SClass_ID SuperClassCode() override;
  Class_ID ClassIdentity() override;
  const char* CategoryName() override;
};

extern LumatideClassDesc lumatideDesc;
