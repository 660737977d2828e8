#pragma once
// The texture class's descriptor: how the host learns of the class and creates textures.
#include "host/class_desc.h"

class LumatideClassDesc : public ClassDesc {
 public:
  // Hands the texture its panel factory.
  LumatideClassDesc();

  int IsPublicClass() noexcept override;
  ReferenceTarget* CreateInstance(int loading) noexcept override;
  const char* DisplayName() noexcept override;
  SClass_ID SuperClassCode() noexcept override;
  Class_ID ClassIdentity() noexcept override;
  const char* CategoryName() noexcept override;
};

extern LumatideClassDesc lumatideDesc;
