/*
 * Colors a surface in two alternating squares. UpdateCache reads both colors from the parameter
 * block into color[] and records in validInterval how long they hold; a change message empties
 * that interval so the next update reads again. Evaluation hands the sampler to the coordinate
 * generator, which supplies u and v, and the sampler picks from color[]. It reads the cache alone,
 * so UpdateCache has to run for the current time before evaluation.
 */
#include "standin/checker_map.h"

#include <cmath>

#include "host/float_convert.h"

namespace {
constexpr std::uint16_t BASE_CHUNK = 0x4000;
constexpr const char* COLOR_NAMES[CheckerMap::COLOR_COUNT] = {"Color 1", "Color 2"};
// An entry's position is the index that SetColor and UpdateCache pass to the block, and it matches
// color[] and COLOR_NAMES. Keep all of them in the same order.
constexpr ParamBlockDescID CHECKER_PARAMS[CheckerMap::COLOR_COUNT] = {
    {TYPE_COLOR, nullptr, 1, 0}, {TYPE_COLOR, nullptr, 1, 1}};
constexpr std::uint32_t CHECKER_BLOCK_VERSION = 1;

// Which half-tile x falls in, as 0 or 1; a coordinate that is not a number counts as 0.
int HalfTileParity(float x) {
  // Floor keeps the squares alternating below zero: -0.25 gives -1, which is odd, while 0.25 gives
  // 0. Plain truncation would give 0 for both and double the square at the origin.
  std::int64_t n = 0;
  if (!TruncateToInt64(std::floor(static_cast<double>(x) * 2.0), n)) return 0;
  return static_cast<int>(n & 1);
}

float Mean(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }
}  // namespace

// coordGen is still null here, so ResetToDefaults creates a generator instead of resetting one.
CheckerMap::CheckerMap() {
  validInterval.SetEmpty();
  ResetToDefaults();
}

void CheckerMap::GetTypeName(CStr& s) { s = "Checker"; }
Class_ID CheckerMap::ClassID() { return CHECKER_MAP_CLASS_ID; }
SClass_ID CheckerMap::SuperClassCode() { return TEXMAP_CLASS_CODE; }
int CheckerMap::SubAnimCount() { return 2; }
Animatable* CheckerMap::SubAnimAt(int i) { return GetReference(i); }
CStr CheckerMap::SubAnimName(int i) {
  switch (i) {
    case 0: return "Coordinates";
    case 1: return "Parameters";
    default: return "";
  }
}
// Sub-animatables and references share one numbering.
int CheckerMap::SubAnimToRef(int i) { return i; }

IOResult CheckerMap::Save(ISave* isave) {
  isave->BeginChunk(BASE_CHUNK);
  const IOResult r = MtlBase::Save(isave);
  isave->EndChunk();
  return r;
}

// Chunks with other ids are opened and closed unread. A failed read still closes its chunk before
// returning, and running out of chunks is the normal end.
IOResult CheckerMap::Load(ILoad* iload) {
  IOResult opened;
  while ((opened = iload->OpenChunk()) == IO_OK) {
    const IOResult r = iload->CurrentChunkId() == BASE_CHUNK ? MtlBase::Load(iload) : IO_OK;
    iload->CloseChunk();
    if (r != IO_OK) return r;
  }
  return opened == IO_END ? IO_OK : opened;
}

int CheckerMap::NumRefs() { return 2; }

ReferenceTarget* CheckerMap::GetReference(int i) {
  switch (i) {
    case 0: return coordGen;
    case 1: return paramBlock;
    default: return nullptr;
  }
}

void CheckerMap::SetReference(int i, ReferenceTarget* target) {
  switch (i) {
    case 0: coordGen = dynamic_cast<UVGen*>(target); break;
    case 1: paramBlock = dynamic_cast<IParamBlock*>(target); break;
    default: break;
  }
}

// For the two queries, partId carries a pointer to the query structure. An index outside the
// colors leaves the structure unfilled, yet the message still stops here.
RefResult CheckerMap::OnReferenceMessage(Interval, ReferenceTarget*, PartID& partId,
                                         RefMessage message) {
  switch (message) {
    case REFMSG_CHANGE:
      validInterval.SetEmpty();
      break;
    case REFMSG_GET_PARAM_NAME: {
      auto* query = reinterpret_cast<ParamNameQuery*>(partId);
      if (query->index >= 0 && query->index < COLOR_COUNT) query->name = COLOR_NAMES[query->index];
      return REF_STOP;
    }
    case REFMSG_GET_PARAM_DIM: {
      auto* query = reinterpret_cast<ParamDimQuery*>(partId);
      if (query->index >= 0 && query->index < COLOR_COUNT) query->dim = stdColor255Dim;
      return REF_STOP;
    }
    default:
      break;
  }
  return REF_SUCCEED;
}

// The constructor has already given the copy its own defaults, which the remapped references
// replace. Only the MtlBase part is assigned, so the copy keeps a sampler that points at itself
// and an empty validInterval, which makes its first UpdateCache read the block.
ReferenceTarget* CheckerMap::Clone(RemapDir& remap) {
  auto* copy = new CheckerMap();
  copy->MtlBase::operator=(*this);
  copy->ReplaceReference(0, remap.Map(coordGen), 1);
  copy->ReplaceReference(1, remap.Map(paramBlock), 1);
  for (int i = 0; i < COLOR_COUNT; ++i) copy->color[i] = color[i];
  return copy;
}

unsigned int CheckerMap::CoordRequirements(int i) { return coordGen->Requirements(i); }

// Both references must be set. The interval restarts at FOREVER and is passed to the generator and
// then to each color read, so it ends up covering them all; the caller's interval is then cut down
// to it.
void CheckerMap::UpdateCache(TimeTick t, Interval& valid) {
  if (!validInterval.InInterval(t)) {
    validInterval = FOREVER;
    coordGen->UpdateCache(t, validInterval);
    for (int i = 0; i < COLOR_COUNT; ++i) {
      paramBlock->GetValue(i, t, color[i], validInterval);
      color[i].ClampMinMax();
    }
  }
  valid &= validInterval;
}

void CheckerMap::ResetToDefaults() {
  if (coordGen) {
    coordGen->ResetToDefaults();
  } else {
    ReplaceReference(0, GetNewDefaultUVGen(), 1);
  }
  // The new block has to be in place before SetColor, which writes through paramBlock.
  ReplaceReference(1, CreateParameterBlock(CHECKER_PARAMS, COLOR_COUNT, CHECKER_BLOCK_VERSION), 1);
  for (int i = 0; i < COLOR_COUNT; ++i) SetColor(i, DEFAULT_COLORS[i], 0);
  validInterval.SetEmpty();
}

Interval CheckerMap::ValidityAt(TimeTick t) {
  // The interval UpdateCache narrows is thrown away; the answer is the validInterval it leaves
  // behind.
  Interval scratch = NEVER;
  UpdateCache(t, scratch);
  return validInterval;
}

void CheckerMap::SetColor(int i, Color c, TimeTick t) {
  if (i < 0 || i >= COLOR_COUNT) return;
  color[i] = c;
  paramBlock->SetValue(i, t, c);
}

// The parities are combined by exclusive or: (0.25, 0.25) gives 0, (0.75, 0.25) gives 1 and (0.75,
// 0.75) gives 0 again.
const Color& CheckerMap::ColorAt(float u, float v) const {
  return color[HalfTileParity(u) ^ HalfTileParity(v)];
}

ColorA CheckerMap::EvaluateColor(ShadingContext& sc) {
  // An id of 0 leaves the context's own id alone.
  if (const int id = GetGBufferId()) sc.SetGBufferId(id);
  return coordGen->SampleColor(sc, &sampler, 1);
}

float CheckerMap::EvaluateMono(ShadingContext& sc) {
  if (const int id = GetGBufferId()) sc.SetGBufferId(id);
  return coordGen->SampleMono(sc, &sampler, 1);
}

ColorA CheckerMap::Sampler::ColorAt(ShadingContext&, float u, float v) {
  const Color& c = owner->ColorAt(u, v);
  return {c.r, c.g, c.b, 1.0f};
}

// The squares are sampled at the centre: edges stay sharp at any distance.
ColorA CheckerMap::Sampler::FilteredColorAt(ShadingContext& sc, float u, float v, float,
                                            float) {
  return ColorAt(sc, u, v);
}

float CheckerMap::Sampler::MonoAt(ShadingContext&, float u, float v) {
  return Mean(owner->ColorAt(u, v));
}

float CheckerMap::Sampler::FilteredMonoAt(ShadingContext& sc, float u, float v, float, float) {
  return MonoAt(sc, u, v);
}
