#pragma once
// The stand-in parameter block: constant or keyed values, linear between keys.
#include <array>
#include <memory>
#include <vector>

#include "host/paramblock.h"

namespace standin {

class HOST_API ParamBlock : public IParamBlock {
 public:
  using Value = std::array<float, 3>;  // a float parameter uses the first element
  struct Key {
    TimeTick time;
    Value value;
    bool operator==(const Key&) const = default;
  };
  struct Param {
    int type = TYPE_FLOAT;
    bool animatable = true;
    Value constant{};
    std::vector<Key> keys;  // sorted by time; animated when not empty
    bool operator==(const Param&) const = default;
  };

  ParamBlock(const ParamBlockDescID* desc, int count, std::uint32_t version);

  void GetTypeName(CStr& s) override;
  Class_ID ClassID() override;
  SClass_ID SuperClassCode() override;
  ReferenceTarget* Clone(RemapDir& remap) override;
  // The layout, version, values and keys; a load replaces them all or, failing, nothing.
  IOResult Save(ISave* isave) override;
  IOResult Load(ILoad* iload) override;

  int GetValue(int i, TimeTick t, Color& value, Interval& valid) override;
  int GetValue(int i, TimeTick t, float& value, Interval& valid) override;
  int SetValue(int i, TimeTick t, Color& value) override;
  int SetValue(int i, TimeTick t, float value) override;
  void ExchangeParameters(int a, int b) override;
  int NumParams() override;
  int ParamType(int i) override;
  void SetKey(int i, TimeTick t, const Color& value) override;
  void SetKey(int i, TimeTick t, float value) override;
  int NumKeys(int i) override;
  TimeTick KeyTime(int i, int key) override;
  CStr ParameterName(int i) override;
  ParamDimension* ParameterDimension(int i) override;

  std::uint32_t Version() const { return version; }
  const Param& ParamAt(int i) const { return params[i]; }
  // Replaces parameter i whole, as undo and loading do, and tells the dependents.
  void RestoreParam(int i, const Param& p);

 private:
  bool Valid(int i, int type) const;
  Value Evaluate(int i, TimeTick t, Interval& valid) const;
  void Store(int i, TimeTick t, const Value& value, bool asKey);

  std::vector<Param> params;
  std::uint32_t version;
  // What undo entries hold of the block, so they can tell when it is gone.
  std::shared_ptr<ParamBlock* const> self = std::make_shared<ParamBlock* const>(this);
};

constexpr Class_ID PARAM_BLOCK_CLASS_ID(0x00000008, 0x4C54504B);

}  // namespace standin
