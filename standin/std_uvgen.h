#pragma once
// The host's default coordinate generator: texture coordinates with offset, tiling and a
// rotation about the map's centre.
#include "host/uvgen.h"

class HOST_API StdUVGen : public UVGen {
 public:
  struct Settings {
    float uOffset = 0.0f, vOffset = 0.0f;
    float uTiling = 1.0f, vTiling = 1.0f;
    float angle = 0.0f;  // radians, about (0.5, 0.5)
    bool operator==(const Settings&) const = default;
  };

  StdUVGen();

  void GetTypeName(CStr& s) override;
  Class_ID ClassID() override;
  SClass_ID SuperClassCode() override;
  ReferenceTarget* Clone(RemapDir& remap) override;
  // The material base, the settings and the pass-through values.
  IOResult Save(ISave* isave) override;
  IOResult Load(ILoad* iload) override;

  void UpdateCache(TimeTick t, Interval& valid) override;
  void ResetToDefaults() override;
  EditorPanel* CreatePanel(HWND editorWindow, MtlEditorParams* params) override;

  ColorA SampleColor(ShadingContext& sc, UVSampler* sampler, int filter) override;
  float SampleMono(ShadingContext& sc, UVSampler* sampler, int filter) override;
  Vector2 SampleGradient(ShadingContext& sc, UVSampler* sampler, int filter) override;
  void GetBumpVectors(ShadingContext& sc, Vector3 dP[2]) override;
  unsigned int Requirements(int i) override;
  int DisplayFlags() override;
  void PassThrough1(DWORD x) override;
  int PassThrough2() override;
  void PassThrough3(DWORD x) override;

  const Settings& GetSettings() const { return settings; }
  // Changes the mapping and tells the dependents.
  void SetSettings(const Settings& s);
  DWORD PassThroughValue1() const { return passThrough1; }
  DWORD PassThroughValue3() const { return passThrough3; }

 private:
  struct Mapped {
    float u, v, du, dv;
  };
  Mapped Map(ShadingContext& sc, int filter) const;
  Mapped Transform(Vector2 uv, Vector2 d) const;
  void Prepare();

  Settings settings;
  bool identity = true;  // default mapping: (u, v) pass through bit for bit
  float cosAngle = 1.0f, sinAngle = 0.0f;
  DWORD passThrough1 = 0, passThrough3 = 0;
};

// Texture coordinates are what the default generator needs of a shading context.
constexpr unsigned int REQUIRES_UV = 0x1;
constexpr Class_ID STD_UVGEN_CLASS_ID(0x0000100, 0x4C545547);
