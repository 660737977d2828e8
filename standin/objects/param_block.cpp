#include "standin/objects/param_block.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "host/hold.h"
#include "standin/files/chunk_reader.h"
#include "standin/files/chunk_writer.h"
#include "standin/objects/undo_stack.h"

namespace standin {

namespace {
bool animateMode = false;

// The block's section: a header (version, count), then one chunk per parameter: type,
// animatable flag, constant value, key count and keys (time, value).
constexpr std::uint16_t BLOCK_HEADER_CHUNK = 0x0100;
constexpr std::uint16_t BLOCK_PARAM_CHUNK = 0x0110;

bool WriteValue(ISave* isave, const ParamBlock::Value& v) {
  return WriteF32(isave, v[0]) && WriteF32(isave, v[1]) && WriteF32(isave, v[2]);
}

IOResult ReadValue(ILoad* iload, ParamBlock::Value& v) {
  for (float& c : v) {
    if (const IOResult r = ReadF32(iload, c); r != IO_OK) return r;
  }
  return IO_OK;
}

IOResult ReadParam(ILoad* iload, ParamBlock::Param& p) {
  std::int32_t type = 0;
  std::uint8_t animatable = 0;
  std::uint32_t keyCount = 0;
  if (ReadI32(iload, type) != IO_OK || ReadU8(iload, animatable) != IO_OK ||
      ReadValue(iload, p.constant) != IO_OK || ReadU32(iload, keyCount) != IO_OK) {
    return IO_ERROR;
  }
  if ((type != TYPE_FLOAT && type != TYPE_COLOR) || animatable > 1) return IO_ERROR;
  p.type = type;
  p.animatable = animatable != 0;
  for (std::uint32_t k = 0; k < keyCount; ++k) {  // each key must be there: no blind reserve
    ParamBlock::Key key{};
    if (ReadI32(iload, key.time) != IO_OK || ReadValue(iload, key.value) != IO_OK) {
      return IO_ERROR;
    }
    // Evaluation searches the keys by time, so they must come in strictly rising order.
    if (!p.keys.empty() && key.time <= p.keys.back().time) return IO_ERROR;
    p.keys.push_back(key);
  }
  return IO_OK;
}

// What a store replaced, so undo and redo put values and keys back exactly. The entry may
// outlive its block (a reset replaces the block): then it restores nothing.
class ParamRestore : public RestoreObj {
 public:
  ParamRestore(std::weak_ptr<ParamBlock* const> block, int index, ParamBlock::Param before,
               ParamBlock::Param after)
      : block(std::move(block)), index(index), before(std::move(before)), after(std::move(after)) {}
  void Restore() override { Put(before); }
  void Redo() override { Put(after); }

  // Whether the change after this record's is to the same parameter: then it can fold into
  // this record, which still restores what the first change found.
  bool Precedes(const ParamBlock& b, int i) const {
    auto alive = block.lock();
    return alive && *alive == &b && index == i;
  }
  void Extend(const ParamBlock::Param& later) { after = later; }

 private:
  void Put(const ParamBlock::Param& p) {
    if (auto alive = block.lock()) (*alive)->RestoreParam(index, p);
  }
  std::weak_ptr<ParamBlock* const> block;
  int index;
  ParamBlock::Param before, after;
};
}  // namespace

}  // namespace standin

void SetAnimateMode(bool on) {
  standin::animateMode = on;
}

bool AnimateMode() {
  return standin::animateMode;
}

IParamBlock* CreateParameterBlock(const ParamBlockDescID* desc, int count, std::uint32_t version) {
  if (!desc || count < 0) return nullptr;
  return new standin::ParamBlock(desc, count, version);
}

namespace standin {

ParamBlock::ParamBlock(const ParamBlockDescID* desc, int count, std::uint32_t version)
    : params(static_cast<std::size_t>(count)), version(version) {
  for (int i = 0; i < count; ++i) {
    params[i].type = desc[i].type;
    params[i].animatable = desc[i].animatable != 0;
  }
}

void ParamBlock::GetTypeName(CStr& s) {
  s = "Parameters";
}
Class_ID ParamBlock::ClassID() {
  return PARAM_BLOCK_CLASS_ID;
}
SClass_ID ParamBlock::SuperClassCode() {
  return PARAMBLOCK_CLASS_CODE;
}

ReferenceTarget* ParamBlock::Clone(RemapDir&) {
  auto copy = std::make_unique<ParamBlock>(nullptr, 0, version);
  copy->params = params;
  return copy.release();
}

IOResult ParamBlock::Save(ISave* isave) {
  isave->BeginChunk(BLOCK_HEADER_CHUNK);
  bool ok = WriteU32(isave, version) && WriteU32(isave, static_cast<std::uint32_t>(params.size()));
  isave->EndChunk();
  for (const Param& p : params) {
    isave->BeginChunk(BLOCK_PARAM_CHUNK);
    const auto keyCount = static_cast<std::uint32_t>(p.keys.size());
    ok = ok && WriteI32(isave, p.type) && WriteU8(isave, p.animatable ? 1 : 0) &&
         WriteValue(isave, p.constant) && WriteU32(isave, keyCount);
    for (const Key& k : p.keys) ok = ok && WriteI32(isave, k.time) && WriteValue(isave, k.value);
    isave->EndChunk();
  }
  return ok ? IO_OK : IO_ERROR;
}

IOResult ParamBlock::Load(ILoad* iload) {
  bool haveHeader = false;
  std::uint32_t loadedVersion = 0, count = 0;
  std::vector<Param> loaded;
  IOResult opened;
  while ((opened = iload->OpenChunk()) == IO_OK) {
    IOResult r = IO_OK;
    switch (iload->CurrentChunkId()) {
      case BLOCK_HEADER_CHUNK:
        r = haveHeader ? IO_ERROR : ReadU32(iload, loadedVersion);
        if (r == IO_OK) r = ReadU32(iload, count);
        haveHeader = true;
        break;
      case BLOCK_PARAM_CHUNK:
        if (!haveHeader || loaded.size() >= count) {
          r = IO_ERROR;
        } else {
          r = ReadParam(iload, loaded.emplace_back());
        }
        break;
      default:
        break;  // a later version's chunk: skipped
    }
    iload->CloseChunk();
    if (r != IO_OK) return r;
  }
  if (opened != IO_END) return opened;
  if (!haveHeader || loaded.size() != count) return IO_ERROR;
  params = std::move(loaded);
  version = loadedVersion;
  return IO_OK;
}

bool ParamBlock::Valid(int i, int type) const {
  return i >= 0 && i < static_cast<int>(params.size()) && params[i].type == type;
}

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
  // Animate mode keys a constant parameter only away from time 0, and keeps the value it had
  // as a key at 0, as the host's animate mode does: at 0 an edit still sets the value.
  const bool animating = animateMode && after.animatable && after.keys.empty() && !asKey;
  if (animating && t != 0) after.keys.push_back(Key{0, after.constant});
  if (asKey || !after.keys.empty()) {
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
  if (theHold.Holding()) {
    // A drag stores on every step: the steps' changes to one parameter, one after another,
    // make one record, so that a long drag neither allocates a record a step nor restores
    // (and notifies) once for each when it is cancelled or undone.
    RestoreObj* newest = UndoStack::Instance().NewestCancellable();
    // Compared by address: the class is this file's own, so only its objects have this type.
    auto* last = newest && &typeid(*newest) == &typeid(ParamRestore)
                     ? static_cast<ParamRestore*>(newest)
                     : nullptr;
    if (last && last->Precedes(*this, i)) {
      last->Extend(after);
    } else {
      theHold.Put(new ParamRestore(self, i, params[i], after));
    }
  }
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
  if (theHold.Holding()) {
    theHold.Put(new ParamRestore(self, a, params[a], params[b]));
    theHold.Put(new ParamRestore(self, b, params[b], params[a]));
  }
  std::swap(params[a], params[b]);
}

int ParamBlock::NumParams() {
  return static_cast<int>(params.size());
}
int ParamBlock::ParamType(int i) {
  return (i >= 0 && i < NumParams()) ? params[i].type : -1;
}
int ParamBlock::NumKeys(int i) {
  return (i >= 0 && i < NumParams()) ? static_cast<int>(params[i].keys.size()) : 0;
}
TimeTick ParamBlock::KeyTime(int i, int key) {
  if (key < 0 || key >= NumKeys(i)) return 0;
  return params[i].keys[key].time;
}

CStr ParamBlock::ParameterName(int i) {
  ParamNameQuery query{CStr(), i};
  NotifyDependents(FOREVER, reinterpret_cast<PartID>(&query), REFMSG_GET_PARAM_NAME,
                   NOTIFY_ALL_CLASSES, 0);
  return query.name;
}

ParamDimension* ParamBlock::ParameterDimension(int i) {
  ParamDimQuery query{defaultDim, i};
  NotifyDependents(FOREVER, reinterpret_cast<PartID>(&query), REFMSG_GET_PARAM_DIM,
                   NOTIFY_ALL_CLASSES, 0);
  return query.dim;
}

}  // namespace standin
