/*
 * Keeps a map's colors in two places: a parameter block, which holds them over time, and a cache
 * in the derived map, which holds them for the times in validInterval. UpdateCache refills the
 * cache from the block when asked for a time outside that interval, and a change message from a
 * reference empties the interval. ResetToDefaults must have installed a block before UpdateCache
 * or SetColor runs, since both use it unchecked.
 */
#include "standin/maps/built_in_map.h"

#include <new>
#include <vector>

#include "host/memory_policy.h"
#include "standin/objects/param_queries.h"

namespace standin {

namespace {
constexpr std::uint16_t BASE_CHUNK = 0x4000;
constexpr std::uint32_t BLOCK_VERSION = 1;
}  // namespace

BuiltInMap::BuiltInMap(const Kind& kind, std::span<Color> colors) : kind(kind), colors(colors) {
  // The derived map's color array is not constructed yet, so only the span is stored here. The
  // empty interval makes the first UpdateCache read the block.
  validInterval.SetEmpty();
}

void BuiltInMap::GetTypeName(CStr& s) { s = kind.typeName; }
Class_ID BuiltInMap::ClassID() { return kind.classId; }
SClass_ID BuiltInMap::SuperClassCode() { return TEXMAP_CLASS_CODE; }
int BuiltInMap::SubAnimCount() { return NumRefs(); }
Animatable* BuiltInMap::SubAnimAt(int i) { return GetReference(i); }
CStr BuiltInMap::SubAnimName(int i) { return i == kind.blockSlot ? "Parameters" : ""; }
int BuiltInMap::SubAnimToRef(int i) { return i; }

IOResult BuiltInMap::Save(ISave* isave) {
  isave->BeginChunk(BASE_CHUNK);
  const IOResult r = MtlBase::Save(isave);
  isave->EndChunk();
  return r;
}

IOResult BuiltInMap::Load(ILoad* iload) {
  IOResult opened;
  while ((opened = iload->OpenChunk()) == IO_OK) {
    // Chunks with other ids are closed unread and do not fail the load.
    const IOResult r = iload->CurrentChunkId() == BASE_CHUNK ? MtlBase::Load(iload) : IO_OK;
    iload->CloseChunk();
    if (r != IO_OK) return r;
  }
  // IO_END is the normal way out of the loop; any other result that stopped it is passed on as the
  // error.
  return opened == IO_END ? IO_OK : opened;
}

// The block takes the last slot, so blockSlot 1 means two references, 0 and 1.
int BuiltInMap::NumRefs() { return kind.blockSlot + 1; }

ReferenceTarget* BuiltInMap::GetReference(int i) {
  return i == kind.blockSlot ? paramBlock : nullptr;
}

void BuiltInMap::SetReference(int i, ReferenceTarget* target) {
  if (i == kind.blockSlot) paramBlock = dynamic_cast<IParamBlock*>(target);
}

RefResult BuiltInMap::OnReferenceMessage(Interval, ReferenceTarget*, PartID& partId,
                                         RefMessage message) {
  if (message == REFMSG_CHANGE) validInterval.SetEmpty();
  const auto colorDimension = [](int) { return stdColor255Dim; };
  return AnswerParameterQuery(partId, message, kind.colorNames, colorDimension) ? REF_STOP
                                                                                : REF_SUCCEED;
}

ReferenceTarget* BuiltInMap::CopyInto(BuiltInMap* copy, RemapDir& remap) {
  int mapped = 0;  // slots 0 to mapped - 1 hold what the directory gave
  try {
    copy->MtlBase::operator=(*this);
    for (; mapped < NumRefs(); ++mapped) {
      ReferenceTarget* source = GetReference(mapped);
      ReferenceTarget* target = remap.Map(source);
      // An empty slot may map to none; only a reference that exists and came back as none stops
      // the copy.
      if (source && !target) break;
      copy->ReplaceReference(mapped, target, 1);
    }
  } catch (const std::bad_alloc&) {
  }
  // A break or an exception leaves mapped short of the count, which is how failure is told from
  // success.
  if (mapped == NumRefs()) {
    for (std::size_t i = 0; i < colors.size(); ++i) copy->colors[i] = colors[i];
    return copy;
  }
  // What the directory gave stays the directory's; the copy goes with what it made itself.
  for (int i = 0; i < mapped; ++i) copy->ReplaceReference(i, nullptr, 0);
  copy->DeleteMe();
  return nullptr;
}

void BuiltInMap::UpdateCache(TimeTick t, Interval& valid) {
  if (!validInterval.InInterval(t)) {
    // Starts at the widest interval so that the map's own cache and then each color can narrow it.
    // If they hold over 0 to 100 and 50 to 200, the cache holds over 50 to 100.
    validInterval = FOREVER;
    UpdateOwnCache(t, validInterval);
    for (std::size_t i = 0; i < colors.size(); ++i) {
      paramBlock->GetValue(static_cast<int>(i), t, colors[i], validInterval);
      colors[i].ClampMinMax();
    }
  }
  // Done on a cache hit too, as the caller's interval must still shrink to what this map allows.
  valid &= validInterval;
}

void BuiltInMap::ResetToDefaults() {
  std::vector<ParamBlockDescID> params;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // The parameter's id is the color's index, in step with the index UpdateCache and SetColor
    // use.
    params.push_back({TYPE_COLOR, nullptr, 1, static_cast<std::uint32_t>(i)});
  }
  // The block must be in its slot before the loop below, because SetColor writes through
  // paramBlock.
  InstallMade(*this, kind.blockSlot,
              CreateParameterBlock(params.data(), static_cast<int>(params.size()),
                                   BLOCK_VERSION));
  for (std::size_t i = 0; i < colors.size(); ++i) {
    SetColor(static_cast<int>(i), kind.defaultColors[i], 0);
  }
  validInterval.SetEmpty();
}

Interval BuiltInMap::ValidityAt(TimeTick t) {
  // UpdateCache needs an interval to narrow, but the answer is the cache's own, so this one is
  // thrown away.
  Interval scratch = NEVER;
  UpdateCache(t, scratch);
  return validInterval;
}

void BuiltInMap::SetColor(int i, Color c, TimeTick t) {
  if (i < 0 || static_cast<std::size_t>(i) >= colors.size()) return;
  colors[i] = c;
  paramBlock->SetValue(i, t, c);
}

}  // namespace standin
