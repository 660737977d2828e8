#pragma once
// The validator's own texture map, put into a texture's sub-map slots: one color everywhere, a
// copy of itself when cloned. ProbeMaps holds those a check makes, so that each lives as long
// as the check whichever slots it passes through.
#include <vector>

#include "host/mtlbase.h"

namespace lumatide_host {

class ProbeMap : public TextureMap {
 public:
  explicit ProbeMap(Color color) : color(color) {}
  Class_ID ClassID() override { return Class_ID(0x76616c69, 0x70726f62); }
  SClass_ID SuperClassCode() override { return TEXMAP_CLASS_CODE; }
  ColorA EvaluateColor(ShadingContext&) override { return {color.r, color.g, color.b, 1.0f}; }
  ReferenceTarget* Clone(RemapDir&) override { return new ProbeMap(color); }

  Color color;
};

class ProbeMaps : public ReferenceMaker {
 public:
  ProbeMaps() = default;
  ProbeMaps(const ProbeMaps&) = delete;
  ProbeMaps& operator=(const ProbeMaps&) = delete;
  ~ProbeMaps() override { DeleteAllReferences(); }

  // A new probe of color, held until the holder goes.
  ProbeMap* Make(Color color);

  int NumRefs() override { return static_cast<int>(held.size()); }
  ReferenceTarget* GetReference(int i) override;
  void SetReference(int i, ReferenceTarget* target) override;

 private:
  std::vector<ReferenceTarget*> held;
};

}  // namespace lumatide_host
