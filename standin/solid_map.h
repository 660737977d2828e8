#pragma once
// The host's solid-color map: one color everywhere, kept in its parameter block so that it
// animates like any parameter.
#include "host/mtlbase.h"
#include "host/paramblock.h"

class HOST_API SolidMap : public TextureMap {
 public:
  static constexpr Color DEFAULT_COLOR = Color(0.5f, 0.5f, 0.5f);

  SolidMap();

  void GetTypeName(CStr& s) override;
  Class_ID ClassID() override;
  SClass_ID SuperClassCode() override;
  int SubAnimCount() override;
  Animatable* SubAnimAt(int i) override;
  CStr SubAnimName(int i) override;
  int SubAnimToRef(int i) override;

  // The material base, in chunk 0x4000; the color travels with the block.
  IOResult Save(ISave* isave) override;
  IOResult Load(ILoad* iload) override;
  // 0: the parameter block.
  int NumRefs() override;
  ReferenceTarget* GetReference(int i) override;
  // A target of the wrong kind is not taken: the slot reads back as none.
  void SetReference(int i, ReferenceTarget* target) override;
  RefResult OnReferenceMessage(Interval changeInterval, ReferenceTarget* sender, PartID& partId,
                               RefMessage message) override;
  ReferenceTarget* Clone(RemapDir& remap) override;

  void UpdateCache(TimeTick t, Interval& valid) override;
  // A new block holding the default color at time 0.
  void ResetToDefaults() override;
  Interval ValidityAt(TimeTick t) override;

  ColorA EvaluateColor(ShadingContext& sc) override;

  // Stores the color at t, and into the cache.
  void SetColor(Color c, TimeTick t);

  IParamBlock* paramBlock = nullptr;
  Color color;
  Interval validInterval;
};

constexpr Class_ID SOLID_MAP_CLASS_ID(0x00000201, 0x4C54534C);
