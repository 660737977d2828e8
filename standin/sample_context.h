#pragma once
// A shading sample the renderer and the tests fill in.
#include "host/shading_context.h"

class HOST_API SampleContext : public ShadingContext {
 public:
  void SetGBufferId(int id) override { gBufferId = id; }
  Vector2 UV() override { return uv; }
  Vector2 DUV() override { return duv; }
  void DPdUV(Vector3 dP[2]) override {
    dP[0] = dPdu;
    dP[1] = dPdv;
  }

  Vector2 uv;
  Vector2 duv;
  Vector3 dPdu{1.0f, 0.0f, 0.0f};
  Vector3 dPdv{0.0f, 1.0f, 0.0f};
  int gBufferId = 0;  // what the evaluated map handed over; 0 if none
};
