#pragma once
// The host's default coordinate generator: texture coordinates with offset, tiling and a
// rotation about the map's centre, kept as animatable parameters in a block of its own
// (reference 0), as the host's generator keeps them.
#include "host/paramblock.h"
#include "host/uvgen.h"
#include "standin/maps/mapping_limits.h"

namespace standin {

class HOST_API StdUVGen : public UVGen {
 public:
  struct Settings {
    float uOffset = 0.0f, vOffset = 0.0f;
    float uTiling = 1.0f, vTiling = 1.0f;
    float angle = 0.0f;  // radians, about (0.5, 0.5)
    bool operator==(const Settings&) const = default;
  };
  // The block's parameters, in Settings order; the angle is in radians, shown in degrees.
  enum Param { PARAM_U_OFFSET, PARAM_V_OFFSET, PARAM_U_TILING, PARAM_V_TILING, PARAM_ANGLE };
  static constexpr int PARAM_COUNT = 5;
  static_assert(MappingLimits::U_TILING == PARAM_U_TILING && MappingLimits::V_TILING == PARAM_V_TILING);

  StdUVGen();

  void GetTypeName(CStr& s) override;
  Class_ID ClassID() override;
  SClass_ID SuperClassCode() override;
  int SubAnimCount() override { return 1; }
  Animatable* SubAnimAt(int i) override { return GetReference(i); }
  CStr SubAnimName(int i) override { return i == 0 ? "Parameters" : ""; }
  int SubAnimToRef(int i) override { return i; }
  ReferenceTarget* Clone(RemapDir& remap) override;
  // The material base and the pass-through values; the settings travel in the block. A file
  // from before the block gives its settings chunk to the block at time 0.
  IOResult Save(ISave* isave) override;
  IOResult Load(ILoad* iload) override;
  int NumRefs() override { return 1; }
  ReferenceTarget* GetReference(int i) override;
  // Takes only a parameter block, in slot 0.
  void SetReference(int i, ReferenceTarget* target) override;
  // Names and dimensions of the block's parameters; a change empties the cache's validity.
  RefResult OnReferenceMessage(Interval changeInterval, ReferenceTarget* sender, PartID& partId,
                               RefMessage message) override;

  // Reads the settings at t from the block, unless the cache holds at t already.
  void UpdateCache(TimeTick t, Interval& valid) override;
  // A new block holding the default settings.
  void ResetToDefaults() override;
  Interval ValidityAt(TimeTick t) override;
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

  // The settings evaluation uses: as the last UpdateCache read them, or as last set.
  const Settings& GetSettings() const { return settings; }
  // The block's settings at t.
  Settings SettingsAt(TimeTick t) const;
  // Stores the mapping at time 0, as an edit would, and into the cache.
  void SetSettings(const Settings& s);
  DWORD PassThroughValue1() const { return passThrough1; }
  DWORD PassThroughValue3() const { return passThrough3; }

  IParamBlock* paramBlock = nullptr;

 private:
  struct Mapped {
    float u, v, du, dv;
  };
  Mapped Map(ShadingContext& sc, int filter) const;
  Mapped Transform(Vector2 uv, Vector2 d) const;
  void Prepare();

  Settings settings;
  Interval validInterval;
  bool identity = true;  // default mapping: (u, v) pass through bit for bit
  float cosAngle = 1.0f, sinAngle = 0.0f;
  std::uint32_t passThrough1 = 0, passThrough3 = 0;  // saved as 32 bits
};

// Texture coordinates are what the default generator needs of a shading context.
constexpr unsigned int REQUIRES_UV = 0x1;
constexpr Class_ID STD_UVGEN_CLASS_ID(0x0000100, 0x4C545547);

}  // namespace standin
