#pragma once
// The host's checker map: two colors in squares, two by two per tile of its own coordinate
// generator. Both colors live in its parameter block, so they animate like any parameter.
#include "host/mtlbase.h"
#include "host/paramblock.h"
#include "host/uvgen.h"

class HOST_API CheckerMap : public TextureMap {
 public:
  static constexpr int COLOR_COUNT = 2;
  static constexpr Color DEFAULT_COLORS[COLOR_COUNT] = {Color(0.0f, 0.0f, 0.0f),
                                                        Color(1.0f, 1.0f, 1.0f)};

  CheckerMap();

  void GetTypeName(CStr& s) override;
  Class_ID ClassID() override;
  SClass_ID SuperClassCode() override;
  int SubAnimCount() override;
  Animatable* SubAnimAt(int i) override;
  CStr SubAnimName(int i) override;
  int SubAnimToRef(int i) override;

  // The material base, in chunk 0x4000; the colors and mapping travel as references.
  IOResult Save(ISave* isave) override;
  IOResult Load(ILoad* iload) override;
  // 0: the coordinate generator, 1: the parameter block.
  int NumRefs() override;
  ReferenceTarget* GetReference(int i) override;
  // A target of the wrong kind is not taken: the slot reads back as none.
  void SetReference(int i, ReferenceTarget* target) override;
  RefResult OnReferenceMessage(Interval changeInterval, ReferenceTarget* sender, PartID& partId,
                               RefMessage message) override;
  ReferenceTarget* Clone(RemapDir& remap) override;

  unsigned int CoordRequirements(int i) override;
  void UpdateCache(TimeTick t, Interval& valid) override;
  // The same generator, reset; a new block holding the default colors at time 0.
  void ResetToDefaults() override;
  Interval ValidityAt(TimeTick t) override;

  ColorA EvaluateColor(ShadingContext& sc) override;
  float EvaluateMono(ShadingContext& sc) override;

  // Stores color i at t, and into the cache.
  void SetColor(int i, Color c, TimeTick t);
  // The color of the square at (u, v): 0 where both coordinates fall in an even half-tile
  // or both in an odd one.
  const Color& ColorAt(float u, float v) const;

  UVGen* coordGen = nullptr;
  IParamBlock* paramBlock = nullptr;
  Color color[COLOR_COUNT];
  Interval validInterval;

 private:
  class Sampler : public UVSampler {
   public:
    explicit Sampler(CheckerMap* owner) : owner(owner) {}
    ColorA ColorAt(ShadingContext& sc, float u, float v) override;
    ColorA FilteredColorAt(ShadingContext& sc, float u, float v, float du, float dv) override;
    float MonoAt(ShadingContext& sc, float u, float v) override;
    float FilteredMonoAt(ShadingContext& sc, float u, float v, float du, float dv) override;

   private:
    CheckerMap* owner;
  };
  Sampler sampler{this};
};

constexpr Class_ID CHECKER_MAP_CLASS_ID(0x00000200, 0x4C54434B);
