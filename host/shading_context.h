#pragma once
// One shading sample, as the renderer hands it to materials and maps.
#include "host/host_api.h"
#include "host/values.h"

class HOST_API ShadingContext {
 public:
  virtual ~ShadingContext() = default;
  virtual void SetGBufferId(int id) = 0;
  // Texture coordinates of the sample, and their change across one pixel.
  virtual Vector2 UV() = 0;
  virtual Vector2 DUV() = 0;
  // Change of the surface position along u, then along v.
  virtual void DPdUV(Vector3 dP[2]) = 0;
};
