#pragma once
// The texture class's descriptor: how the host learns of the class and creates textures.
#include "host/class_desc.h"

class LumatideClassDesc : public ClassDesc {
 public:
  // Hands the texture its panel factory.
  LumatideClassDesc();

  int IsPublicClass() override;
  ReferenceTarget* CreateInstance(int loading) override;
  const char* DisplayName() override;
  SClass_ID SuperClassCode() override;
  Class_ID ClassIdentity() override;
  const char* CategoryName() override;
};

extern LumatideClassDesc lumatideDesc;
