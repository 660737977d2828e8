#pragma once
// Parameter blocks: animatable parameters of a host object.
#include <cstdint>

#include "host/reference.h"

// Parameter types of the descriptor records.
constexpr int TYPE_FLOAT = 0;
constexpr int TYPE_COLOR = 2;

struct ParamBlockDescID {
  int type;          // TYPE_FLOAT or TYPE_COLOR
  void* user;        // unused by the host
  int animatable;    // nonzero: the parameter may carry keys
  std::uint32_t id;  // the parameter's id
};

// Each parameter is either constant or animated by keys (linear between them). A read fills
// the value at t and narrows valid to a span over which that value holds. A store at t sets
// the constant, or sets the key at t when the parameter is animated or animate mode is on.
// Every store sends REFMSG_CHANGE to the block's dependents.
class HOST_API IParamBlock : public ReferenceTarget {
 public:
  virtual int GetValue(int i, TimeTick t, Color& value, Interval& valid) = 0;
  virtual int GetValue(int i, TimeTick t, float& value, Interval& valid) = 0;
  virtual int SetValue(int i, TimeTick t, Color& value) = 0;
  virtual int SetValue(int i, TimeTick t, float value) = 0;
  // Afterwards parameter a holds what b held and b what a held, keys included.
  virtual void ExchangeParameters(int a, int b) = 0;

  virtual int NumParams() = 0;
  virtual int ParamType(int i) = 0;
  // Adds or replaces the key at t, making the parameter animated.
  virtual void SetKey(int i, TimeTick t, const Color& value) = 0;
  virtual void SetKey(int i, TimeTick t, float value) = 0;
  virtual int NumKeys(int i) = 0;
  virtual TimeTick KeyTime(int i, int key) = 0;
  // The name and dimension that the block's owner reports for parameter i.
  virtual CStr ParameterName(int i) = 0;
  virtual class ParamDimension* ParameterDimension(int i) = 0;
};

HOST_API IParamBlock* CreateParameterBlock(const ParamBlockDescID* desc, int count,
                                           std::uint32_t version);

// Whether stores at a time set keys on constant parameters too.
HOST_API void SetAnimateMode(bool on);
HOST_API bool AnimateMode();

// How a parameter's value is shown to the user.
class HOST_API ParamDimension {
 public:
  virtual ~ParamDimension() = default;
  virtual const char* DimensionName() = 0;
  virtual float Convert(float value) = 0;  // to the shown value
  virtual float Unconvert(float value) = 0;
};

extern HOST_API ParamDimension* stdColor255Dim;  // colors shown on 0..255
extern HOST_API ParamDimension* defaultDim;      // shown as stored
extern HOST_API ParamDimension* stdAngleDim;     // radians, shown in degrees

// Records of the parameter-name (REFMSG_GET_PARAM_NAME) and parameter-dimension
// (REFMSG_GET_PARAM_DIM) queries; the message's part id holds the record's address.
struct ParamNameQuery {
  CStr name;
  std::int32_t index;
};
struct ParamDimQuery {
  ParamDimension* dim;
  std::int32_t index;
};
