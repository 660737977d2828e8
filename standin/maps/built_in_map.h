#pragma once
// What the host's own texture maps share: colors kept in a parameter block of their own, so
// they animate like any parameter, named and measured for whoever asks the block; the block
// in the last reference slot, after the map's own; the material base saved in chunk 0x4000.
// A map adds only its own references and its pattern.
#include <span>

#include "host/mtlbase.h"
#include "host/paramblock.h"

namespace standin {

class HOST_API BuiltInMap : public TextureMap {
 public:
  struct Kind {
    const char* typeName;
    Class_ID classId;
    int blockSlot;  // the map's own references take the slots before it
    std::span<const char* const> colorNames;  // parameter i is color i
    std::span<const Color> defaultColors;     // one per color
  };

  BuiltInMap(const BuiltInMap&) = delete;
  BuiltInMap& operator=(const BuiltInMap&) = delete;

  void GetTypeName(CStr& s) override;
  Class_ID ClassID() override;
  SClass_ID SuperClassCode() override;
  // The references, in slot order.
  int SubAnimCount() override;
  Animatable* SubAnimAt(int i) override;
  CStr SubAnimName(int i) override;
  int SubAnimToRef(int i) override;

  // The material base, in chunk 0x4000; colors and the rest travel as references.
  IOResult Save(ISave* isave) override;
  IOResult Load(ILoad* iload) override;
  int NumRefs() override;
  ReferenceTarget* GetReference(int i) override;
  // A target of the wrong kind is not taken: the slot reads back as none.
  void SetReference(int i, ReferenceTarget* target) override;
  RefResult OnReferenceMessage(Interval changeInterval, ReferenceTarget* sender, PartID& partId,
                               RefMessage message) override;

  // Reads the colors at t, clamped into [0, 1], unless the cache holds at t already.
  void UpdateCache(TimeTick t, Interval& valid) override;
  // A new block holding the default colors at time 0.
  void ResetToDefaults() override;
  Interval ValidityAt(TimeTick t) override;

  // Stores color i at t, and into the cache; other i do nothing.
  void SetColor(int i, Color c, TimeTick t);

  IParamBlock* paramBlock = nullptr;
  Interval validInterval;

 protected:
  // kind lives as long as the program; colors is the map's cache, one entry per color. The
  // map's constructor calls ResetToDefaults, once the cache is constructed.
  BuiltInMap(const Kind& kind, std::span<Color> colors);

  // What the map caches besides its colors, narrowing valid; called before the colors are read.
  virtual void UpdateOwnCache(TimeTick, Interval&) {}
  // Gives a new copy this map's material base, cache and references, each mapped by remap,
  // and returns it; none, with the copy deleted, when a part of it cannot be made.
  ReferenceTarget* CopyInto(BuiltInMap* copy, RemapDir& remap);

 private:
  const Kind& kind;
  std::span<Color> colors;
};

}  // namespace standin
