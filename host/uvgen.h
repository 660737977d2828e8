#pragma once
// Coordinate generators: from a shading sample to texture coordinates.
#include "host/mtlbase.h"
#include "host/shading_context.h"

// What a texture hands to its coordinate generator to be evaluated at (u, v).
class HOST_API UVSampler {
 public:
  virtual ColorA ColorAt(ShadingContext& sc, float u, float v) = 0;
  virtual ColorA FilteredColorAt(ShadingContext& sc, float u, float v, float du, float dv) = 0;
  virtual float MonoAt(ShadingContext& sc, float u, float v) = 0;
  virtual float FilteredMonoAt(ShadingContext& sc, float u, float v, float du, float dv) = 0;

 protected:
  ~UVSampler() = default;
};

class HOST_API UVGen : public MtlBase {
 public:
  // Work out (u, v), and with filter du and dv, from sc and evaluate the sampler there.
  virtual ColorA SampleColor(ShadingContext& sc, UVSampler* sampler, int filter) = 0;
  virtual float SampleMono(ShadingContext& sc, UVSampler* sampler, int filter) = 0;
  // Rate of change of the sampler's mono value along u and along v.
  virtual Vector2 SampleGradient(ShadingContext& sc, UVSampler* sampler, int filter) = 0;
  // Change of the surface position along u, then along v.
  virtual void GetBumpVectors(ShadingContext& sc, Vector3 dP[2]) = 0;
  virtual unsigned int Requirements(int i) = 0;
  virtual int DisplayFlags() = 0;
  // Counterparts of a texture's CoordPassThrough operations: opaque values.
  virtual void PassThrough1(DWORD x) = 0;
  virtual int PassThrough2() = 0;
  virtual void PassThrough3(DWORD x) = 0;
};

// A new coordinate generator with the host's default settings.
HOST_API UVGen* GetNewDefaultUVGen();
