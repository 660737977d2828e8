#pragma once
// A texture's parameters as the checks read and change them, whatever each one's type.
#include <string>

#include "host/paramblock.h"

namespace lumatide_host {

// A parameter's value: a color, or a number in number.
struct ParamValue {
  int type = TYPE_FLOAT;
  Color color;
  float number = 0.0f;
};

ParamValue ReadParam(IParamBlock& block, int i, TimeTick t, Interval& valid);
ParamValue ReadParam(IParamBlock& block, int i, TimeTick t);
void WriteParam(IParamBlock& block, int i, TimeTick t, const ParamValue& value);
void WriteKey(IParamBlock& block, int i, TimeTick t, const ParamValue& value);
// Another value in range: each color channel moved by 0.4 within [0, 1], a number by 0.75.
ParamValue Changed(const ParamValue& value);
// Sets parameter i at t to Changed of what it holds.
void SetChanged(IParamBlock& block, int i, TimeTick t);
// In its range: a color's channels within [0, 1], a number finite.
bool InRange(const ParamValue& value);
bool SameBits(const ParamValue& a, const ParamValue& b);
// "(r, g, b)" or the number.
std::string ValueText(const ParamValue& value);
// "parameter 2 ("Scale")".
std::string ParamText(IParamBlock& block, int i);

}  // namespace lumatide_host
