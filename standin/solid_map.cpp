/*
 * Implements a texture map that gives one opaque color, kept in a one-parameter block in reference
 * slot 0. UpdateCache reads the color for a time into a cache with its validity interval, a change
 * message empties that interval, and EvaluateColor returns the cached color. EvaluateColor takes
 * no time, so UpdateCache must have run for the current one.
 */
#include "standin/solid_map.h"

#include "host/shading_context.h"

namespace {
constexpr std::uint16_t BASE_CHUNK = 0x4000;
constexpr ParamBlockDescID SOLID_PARAMS[1] = {{TYPE_COLOR, nullptr, 1, 0}};
constexpr std::uint32_t SOLID_BLOCK_VERSION = 1;
}  // namespace

SolidMap::SolidMap() {
  validInterval.SetEmpty();
  ResetToDefaults();
}

void SolidMap::GetTypeName(CStr& s) { s = "Solid"; }
Class_ID SolidMap::ClassID() { return SOLID_MAP_CLASS_ID; }
SClass_ID SolidMap::SuperClassCode() { return TEXMAP_CLASS_CODE; }
int SolidMap::SubAnimCount() { return 1; }
Animatable* SolidMap::SubAnimAt(int i) { return GetReference(i); }
CStr SolidMap::SubAnimName(int i) { return i == 0 ? "Parameters" : ""; }
int SolidMap::SubAnimToRef(int i) { return i; }

IOResult SolidMap::Save(ISave* isave) {
  isave->BeginChunk(BASE_CHUNK);
  const IOResult r = MtlBase::Save(isave);
  isave->EndChunk();
  return r;
}

IOResult SolidMap::Load(ILoad* iload) {
  IOResult opened;
  while ((opened = iload->OpenChunk()) == IO_OK) {
    const IOResult r = iload->CurrentChunkId() == BASE_CHUNK ? MtlBase::Load(iload) : IO_OK;
    // Closed before r is judged, so a failed base load leaves no chunk open here.
    iload->CloseChunk();
    if (r != IO_OK) return r;
  }
  return opened == IO_END ? IO_OK : opened;
}

int SolidMap::NumRefs() { return 1; }
ReferenceTarget* SolidMap::GetReference(int i) { return i == 0 ? paramBlock : nullptr; }
void SolidMap::SetReference(int i, ReferenceTarget* target) {
  if (i == 0) paramBlock = dynamic_cast<IParamBlock*>(target);
}

RefResult SolidMap::OnReferenceMessage(Interval, ReferenceTarget*, PartID& partId,
                                       RefMessage message) {
  switch (message) {
    case REFMSG_CHANGE:
      validInterval.SetEmpty();
      break;
    case REFMSG_GET_PARAM_NAME: {
      auto* query = reinterpret_cast<ParamNameQuery*>(partId);
      if (query->index == 0) query->name = "Color";
      return REF_STOP;
    }
    case REFMSG_GET_PARAM_DIM: {
      auto* query = reinterpret_cast<ParamDimQuery*>(partId);
      if (query->index == 0) query->dim = stdColor255Dim;
      return REF_STOP;
    }
    default:
      break;
  }
  return REF_SUCCEED;
}

ReferenceTarget* SolidMap::Clone(RemapDir& remap) {
  auto* copy = new SolidMap();
  copy->MtlBase::operator=(*this);
  // The copy's constructor made a default block; the remapped one takes its place. The copy's
  // interval is still empty, so its first UpdateCache reads that block.
  copy->ReplaceReference(0, remap.Map(paramBlock), 1);
  copy->color = color;
  return copy;
}

void SolidMap::UpdateCache(TimeTick t, Interval& valid) {
  if (!validInterval.InInterval(t)) {
    // Starts at its widest for GetValue to narrow to the span in which the color holds.
    validInterval = FOREVER;
    paramBlock->GetValue(0, t, color, validInterval);
    color.ClampMinMax();
  }
  valid &= validInterval;
}

void SolidMap::ResetToDefaults() {
  ReplaceReference(0, CreateParameterBlock(SOLID_PARAMS, 1, SOLID_BLOCK_VERSION), 1);
  // Needs the new block in place. The interval is emptied afterwards, so the next UpdateCache
  // reads the block rather than relying on this color.
  SetColor(DEFAULT_COLOR, 0);
  validInterval.SetEmpty();
}

Interval SolidMap::ValidityAt(TimeTick t) {
  Interval scratch = NEVER;
  UpdateCache(t, scratch);
  return validInterval;
}

ColorA SolidMap::EvaluateColor(ShadingContext& sc) {
  if (const int id = GetGBufferId()) sc.SetGBufferId(id);
  return {color.r, color.g, color.b, 1.0f};
}

void SolidMap::SetColor(Color c, TimeTick t) {
  color = c;
  paramBlock->SetValue(0, t, c);
}
