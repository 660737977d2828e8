#pragma once
// One shading sample, as the renderer hands it to materials and maps. Plain data: it is read
// several times per sample on the hottest path of rendering.
#include "host/host_api.h"
#include "host/values.h"

class HOST_API ShadingContext {
 public:
  void SetGBufferId(int id) { gBufferId = id; }
  // Where the sample lies on the surface, and the surface's geometric normal there (length 1,
  // outwards), in the renderer's space.
  Vector3 P() const { return point; }
  Vector3 Normal() const { return normal; }
  // Texture coordinates of the sample, and their change across one pixel.
  Vector2 UV() const { return uv; }
  Vector2 DUV() const { return duv; }
  // Change of the surface position along u, then along v.
  void DPdUV(Vector3 dP[2]) const {
    dP[0] = dPdu;
    dP[1] = dPdv;
  }

  Vector3 point;
  Vector3 normal{0.0f, 0.0f, 1.0f};
  Vector2 uv;
  Vector2 duv;
  Vector3 dPdu{1.0f, 0.0f, 0.0f};
  Vector3 dPdv{0.0f, 1.0f, 0.0f};
  int gBufferId = 0;  // what the evaluated map handed over; 0 if none
};
