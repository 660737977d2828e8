/*
 * Holds typed parameters, each a constant or a list of keys sorted by time, and tells dependents
 * when one changes. SetValue and SetKey check index and type, then go through Store, which builds
 * the new parameter, records old and new while a hold is open, and applies it through
 * RestoreParam; undo and redo take that last step too. GetValue reads through Evaluate, which also
 * narrows the caller's validity interval. Names and dimensions are not kept here but asked of the
 * dependents by message.
 */
#include "standin/param_block.h"

#include <algorithm>
#include <utility>

#include "host/hold.h"

namespace {
bool animateMode = false;

// What a store replaced, so undo and redo put values and keys back exactly.
class ParamRestore : public RestoreObj {
 public:
  ParamRestore(ParamBlock* block, int index, ParamBlock::Param before, ParamBlock::Param after)
      : block(block), index(index), before(std::move(before)), after(std::move(after)) {}
  void Restore() override { block->RestoreParam(index, before); }
  void Redo() override { block->RestoreParam(index, after); }

 private:
  ParamBlock* block;
  int index;
  ParamBlock::Param before, after;
};
}  // namespace

void SetAnimateMode(bool on) { animateMode = on; }
bool AnimateMode() { return animateMode; }

IParamBlock* CreateParameterBlock(const ParamBlockDescID* desc, int count,
                                  std::uint32_t version) {
  if (!desc || count < 0) return nullptr;
  return new ParamBlock(desc, count, version);
}

ParamBlock::ParamBlock(const ParamBlockDescID* desc, int count, std::uint32_t version)
    : params(static_cast<std::size_t>(count)), version(version) {
  for (int i = 0; i < count; ++i) {
    params[i].type = desc[i].type;
    params[i].animatable = desc[i].animatable != 0;
  }
}

void ParamBlock::GetTypeName(CStr& s) { s = "Parameters"; }
Class_ID ParamBlock::ClassID() { return PARAM_BLOCK_CLASS_ID; }
SClass_ID ParamBlock::SuperClassCode() { return PARAMBLOCK_CLASS_CODE; }

ReferenceTarget* ParamBlock::Clone(RemapDir&) {
  // With a count of 0 the constructor never reads desc, so it can be null; types, values and keys
  // all come with params.
  auto* copy = new ParamBlock(nullptr, 0, version);
  copy->params = params;
  return copy;
}

bool ParamBlock::Valid(int i, int type) const {
  return i >= 0 && i < static_cast<int>(params.size()) && params[i].type == type;
}

// The caller has checked i with Valid. A constant or a single key holds at all times, so valid is
// left as it came.
ParamBlock::Value ParamBlock::Evaluate(int i, TimeTick t, Interval& valid) const {
  const Param& p = params[i];
  if (p.keys.empty()) return p.constant;
  const std::vector<Key>& keys = p.keys;
  if (keys.size() == 1) return keys.front().value;
  if (t <= keys.front().time) {
    valid &= Interval(TIME_NEG_INFINITY, keys.front().time);
    return keys.front().value;
  }
  if (t >= keys.back().time) {
    valid &= Interval(keys.back().time, TIME_POS_INFINITY);
    return keys.back().value;
  }
  valid &= Interval(t, t);
  // The returns above leave t strictly between the first and last key, so next and the key before
  // it both exist. With keys of 1.0 at 0 and 3.0 at 100, t = 25 gives s = 0.25 and a value of 1.5.
  auto next = std::upper_bound(keys.begin(), keys.end(), t,
                               [](TimeTick time, const Key& k) { return time < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  const double s = (static_cast<double>(t) - a.time) / (static_cast<double>(b.time) - a.time);
  Value v;
  for (std::size_t c = 0; c < v.size(); ++c) {
    v[c] = static_cast<float>(a.value[c] + (static_cast<double>(b.value[c]) - a.value[c]) * s);
  }
  return v;
}

int ParamBlock::GetValue(int i, TimeTick t, Color& value, Interval& valid) {
  if (!Valid(i, TYPE_COLOR)) return 0;
  const Value v = Evaluate(i, t, valid);
  value = Color(v[0], v[1], v[2]);
  return 1;
}

int ParamBlock::GetValue(int i, TimeTick t, float& value, Interval& valid) {
  if (!Valid(i, TYPE_FLOAT)) return 0;
  value = Evaluate(i, t, valid)[0];
  return 1;
}

void ParamBlock::Store(int i, TimeTick t, const Value& value, bool asKey) {
  Param after = params[i];
  // A parameter that has keys gets a key even with animate mode off, since Evaluate ignores the
  // constant once keys exist.
  if (asKey || !after.keys.empty() || (animateMode && after.animatable)) {
    // Finds the first key not before t: overwriting an equal time and inserting otherwise keeps
    // the times sorted and unique, as Evaluate's search and division need.
    auto it = std::lower_bound(after.keys.begin(), after.keys.end(), t,
                               [](const Key& k, TimeTick time) { return k.time < time; });
    if (it != after.keys.end() && it->time == t) {
      it->value = value;
    } else {
      after.keys.insert(it, Key{t, value});
    }
  } else {
    after.constant = value;
  }
  // Must come before RestoreParam, while params[i] is still the old state.
  if (theHold.Holding()) theHold.Put(new ParamRestore(this, i, params[i], after));
  RestoreParam(i, after);
}

void ParamBlock::RestoreParam(int i, const Param& p) {
  params[i] = p;
  NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

int ParamBlock::SetValue(int i, TimeTick t, Color& value) {
  if (!Valid(i, TYPE_COLOR)) return 0;
  Store(i, t, {value.r, value.g, value.b}, false);
  return 1;
}

int ParamBlock::SetValue(int i, TimeTick t, float value) {
  if (!Valid(i, TYPE_FLOAT)) return 0;
  Store(i, t, {value, 0.0f, 0.0f}, false);
  return 1;
}

void ParamBlock::SetKey(int i, TimeTick t, const Color& value) {
  if (Valid(i, TYPE_COLOR)) Store(i, t, {value.r, value.g, value.b}, true);
}

void ParamBlock::SetKey(int i, TimeTick t, float value) {
  if (Valid(i, TYPE_FLOAT)) Store(i, t, {value, 0.0f, 0.0f}, true);
}

// Exchanges values and keys without a change message: the caller completes the exchange.
void ParamBlock::ExchangeParameters(int a, int b) {
  const int n = NumParams();
  if (a < 0 || b < 0 || a >= n || b >= n || a == b) return;
  // Both records are made before the swap, while each slot still has its old contents.
  if (theHold.Holding()) {
    theHold.Put(new ParamRestore(this, a, params[a], params[b]));
    theHold.Put(new ParamRestore(this, b, params[b], params[a]));
  }
  std::swap(params[a], params[b]);
}

int ParamBlock::NumParams() { return static_cast<int>(params.size()); }
int ParamBlock::ParamType(int i) { return (i >= 0 && i < NumParams()) ? params[i].type : -1; }
int ParamBlock::NumKeys(int i) {
  return (i >= 0 && i < NumParams()) ? static_cast<int>(params[i].keys.size()) : 0;
}
TimeTick ParamBlock::KeyTime(int i, int key) {
  // NumKeys gives 0 for a bad i, so this one test covers both indexes.
  if (key < 0 || key >= NumKeys(i)) return 0;
  return params[i].keys[key].time;
}

CStr ParamBlock::ParameterName(int i) {
  // Dependents answer by writing into query, whose address travels as the part. Propagate is 0, so
  // just the direct dependents are asked; with no answer the name stays empty.
  ParamNameQuery query{CStr(), i};
  NotifyDependents(FOREVER, reinterpret_cast<PartID>(&query), REFMSG_GET_PARAM_NAME,
                   NOTIFY_ALL_CLASSES, 0);
  return query.name;
}

ParamDimension* ParamBlock::ParameterDimension(int i) {
  // defaultDim is the result when no dependent answers.
  ParamDimQuery query{defaultDim, i};
  NotifyDependents(FOREVER, reinterpret_cast<PartID>(&query), REFMSG_GET_PARAM_DIM,
                   NOTIFY_ALL_CLASSES, 0);
  return query.dim;
}
