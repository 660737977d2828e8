/*
 * Reads, writes, keys, alters, compares and prints one parameter, so that the checks need not care
 * whether it is a float or a color. A ParamValue carries its type along with a number and a color,
 * and that type decides which of the two is used. ReadParam sets it from the block; the writing
 * functions trust it and do not ask the block again.
 */
#include "app/validate/parameter_edits.h"

#include <cmath>
#include <cstring>

#include "app/validate/plugin_call.h"
#include "app/validate/texture_support.h"
#include "standin/base/printable_text.h"

namespace lumatide_host {

ParamValue ReadParam(IParamBlock& block, int i, TimeTick t, Interval& valid) {
  ParamValue value;
  // Only the member that fits the type is filled; the other stays as ParamValue starts it.
  value.type = block.ParamType(i);
  if (value.type == TYPE_COLOR) {
    block.GetValue(i, t, value.color, valid);
  } else {
    block.GetValue(i, t, value.number, valid);
  }
  return value;
}

ParamValue ReadParam(IParamBlock& block, int i, TimeTick t) {
  Interval valid = FOREVER;
  return ReadParam(block, i, t, valid);
}

void WriteParam(IParamBlock& block, int i, TimeTick t, const ParamValue& value) {
  PluginCall call("OnReferenceMessage, for a parameter set");
  Color color = value.color;
  if (value.type == TYPE_COLOR) {
    block.SetValue(i, t, color);
  } else {
    block.SetValue(i, t, value.number);
  }
}

void WriteKey(IParamBlock& block, int i, TimeTick t, const ParamValue& value) {
  PluginCall call("OnReferenceMessage, for a key set");
  if (value.type == TYPE_COLOR) {
    block.SetKey(i, t, value.color);
  } else {
    block.SetKey(i, t, value.number);
  }
}

ParamValue Changed(const ParamValue& value) {
  ParamValue changed = value;
  // Moves a channel toward the far side, so one in [0, 1] stays there and still changes clearly:
  // 0.2 becomes 0.6, 0.9 becomes 0.5.
  for (float* c : {&changed.color.r, &changed.color.g, &changed.color.b}) *c = *c < 0.5f ? *c + 0.4f : *c - 0.4f;
  // Adding to an infinity or a NaN would leave it as it was, so those become 1.
  changed.number = std::isfinite(value.number) ? value.number + 0.75f : 1.0f;
  return changed;
}

void SetChanged(IParamBlock& block, int i, TimeTick t) { WriteParam(block, i, t, Changed(ReadParam(block, i, t))); }

bool InRange(const ParamValue& value) {
  if (value.type != TYPE_COLOR) return std::isfinite(value.number);
  for (float c : {value.color.r, value.color.g, value.color.b}) {
    // Negated on purpose: both comparisons are false for a NaN, so it is refused, while c < 0 || c
    // > 1 would let it pass.
    if (!(c >= 0.0f && c <= 1.0f)) return false;
  }
  return true;
}

bool SameBits(const ParamValue& a, const ParamValue& b) {
  if (a.type != b.type) return false;
  // Comparing bytes tells 0 from -0 and finds a NaN equal to its own copy, neither of which ==
  // does. The member the type does not use is left out.
  return a.type == TYPE_COLOR ? std::memcmp(&a.color, &b.color, sizeof a.color) == 0
                              : std::memcmp(&a.number, &b.number, sizeof a.number) == 0;
}

std::string ValueText(const ParamValue& value) {
  if (value.type != TYPE_COLOR) return Number(value.number);
  return "(" + Number(value.color.r) + ", " + Number(value.color.g) + ", " + Number(value.color.b) + ")";
}

std::string ParamText(IParamBlock& block, int i) {
  PluginCall call("OnReferenceMessage, for a parameter's name");
  return "parameter " + std::to_string(i) + " (\"" + standin::Printable(block.ParameterName(i).str()) + "\")";
}

}  // namespace lumatide_host
