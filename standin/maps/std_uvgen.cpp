/*
 * Maps a shading context's texture coordinates by tiling, offset and rotation, and has a sampler
 * evaluate a map there. The parameter block holds the animatable values; sampling uses a cached
 * copy of them with the angle's cosine and sine, so UpdateCache must run for the wanted time
 * first. A change message empties the cache's validity, and the next UpdateCache reads the block
 * again.
 */
#include "standin/maps/std_uvgen.h"

#include <cmath>
#include <new>

#include "host/memory_policy.h"
#include "standin/files/chunk_reader.h"
#include "standin/files/chunk_writer.h"
#include "standin/objects/param_queries.h"
#include "standin/maps/uvgen_page.h"

namespace standin {

namespace {
// Saved files carry these ids, and Load skips an id it does not know, so renumbering one would
// silently lose its data.
constexpr std::uint16_t UVGEN_BASE_CHUNK = 0x4000;
// Files from before the block: five floats, in Settings order.
constexpr std::uint16_t UVGEN_SETTINGS_CHUNK = 0x0200;
constexpr std::uint16_t UVGEN_PASS_THROUGH_CHUNK = 0x0210;  // two 32-bit values
constexpr std::uint32_t UVGEN_BLOCK_VERSION = 1;

const char* const PARAM_NAMES[StdUVGen::PARAM_COUNT] = {"Offset U", "Offset V", "Tiling U",
                                                        "Tiling V", "Angle"};

// Ties a block index to its member: the block, the old settings chunk and the names above all rely
// on this order. There is no range check, so i must lie in 0 to PARAM_COUNT - 1.
float* Field(StdUVGen::Settings& s, int i) {
  float* fields[StdUVGen::PARAM_COUNT] = {&s.uOffset, &s.vOffset, &s.uTiling, &s.vTiling, &s.angle};
  return fields[i];
}
}  // namespace

}  // namespace standin

UVGen* GetNewDefaultUVGen() {
  return new standin::StdUVGen();
}

namespace standin {

StdUVGen::StdUVGen() {
  validInterval.SetEmpty();
  ConstructOrRelease(*this, [&] { ResetToDefaults(); });
}

void StdUVGen::GetTypeName(CStr& s) { s = "UVGen"; }
Class_ID StdUVGen::ClassID() { return STD_UVGEN_CLASS_ID; }
SClass_ID StdUVGen::SuperClassCode() { return UVGEN_CLASS_CODE; }

// The whole copy, or none and nothing of it left; the block's copy is the directory's.
ReferenceTarget* StdUVGen::Clone(RemapDir& remap) {
  // Declared outside the guarded steps so that a copy left half made can still be deleted below.
  StdUVGen* copy = nullptr;
  const bool made = CompletesWithinMemory([&] {
    copy = new StdUVGen();
    copy->MtlBase::operator=(*this);
    ReferenceTarget* block = remap.Map(paramBlock);
    // A block that was not copied fails the whole clone; the copy would otherwise have nowhere to
    // keep its settings.
    if (paramBlock && !block) throw std::bad_alloc();
    copy->ReplaceReference(0, block, 1);
    copy->settings = settings;
    copy->passThrough1 = passThrough1;
    copy->passThrough3 = passThrough3;
    copy->Prepare();
    // The copied settings may belong to another time, so the first UpdateCache must read the
    // copy's own block.
    copy->validInterval.SetEmpty();
  });
  if (made) return copy;
  if (copy) copy->DeleteMe();
  return nullptr;
}

IOResult StdUVGen::Save(ISave* isave) {
  isave->BeginChunk(UVGEN_BASE_CHUNK);
  const IOResult base = MtlBase::Save(isave);
  // Closed before the result is looked at, so a failed base save still leaves the chunks balanced.
  isave->EndChunk();
  if (base != IO_OK) return base;
  isave->BeginChunk(UVGEN_PASS_THROUGH_CHUNK);
  const bool ok = WriteU32(isave, passThrough1) && WriteU32(isave, passThrough3);
  isave->EndChunk();
  return ok ? IO_OK : IO_ERROR;
}

IOResult StdUVGen::Load(ILoad* iload) {
  IOResult opened;
  while ((opened = iload->OpenChunk()) == IO_OK) {
    IOResult r = IO_OK;
    switch (iload->CurrentChunkId()) {
      case UVGEN_BASE_CHUNK:
        r = MtlBase::Load(iload);
        break;
      case UVGEN_SETTINGS_CHUNK: {
        Settings s;
        for (int i = 0; i < PARAM_COUNT && r == IO_OK; ++i) r = ReadF32(iload, *Field(s, i));
        // Stored only once all five floats are read; a chunk that ends early changes no setting.
        if (r == IO_OK) SetSettings(s);
        break;
      }
      case UVGEN_PASS_THROUGH_CHUNK:
        r = ReadU32(iload, passThrough1);
        if (r == IO_OK) r = ReadU32(iload, passThrough3);
        break;
      default:
        break;  // a later version's chunk: skipped
    }
    iload->CloseChunk();
    if (r != IO_OK) return r;
  }
  // IO_END means the chunks ran out, the normal finish; any other code is passed on as the failure
  // it is.
  return opened == IO_END ? IO_OK : opened;
}

ReferenceTarget* StdUVGen::GetReference(int i) {
  return i == 0 ? paramBlock : nullptr;
}

void StdUVGen::SetReference(int i, ReferenceTarget* target) {
  if (i == 0) paramBlock = dynamic_cast<IParamBlock*>(target);
}

RefResult StdUVGen::OnReferenceMessage(Interval, ReferenceTarget*, PartID& partId,
                                       RefMessage message) {
  // Only the validity goes: the settings keep their old values until the next UpdateCache.
  if (message == REFMSG_CHANGE) validInterval.SetEmpty();
  const auto dimension = [](int i) { return i == PARAM_ANGLE ? stdAngleDim : defaultDim; };
  return AnswerParameterQuery(partId, message, PARAM_NAMES, dimension) ? REF_STOP : REF_SUCCEED;
}

// Must follow every change to settings, since Map trusts identity and the stored sine and cosine.
// The comparison is exact: an angle of a full turn is not the identity, although it maps to nearly
// the same place.
void StdUVGen::Prepare() {
  identity = settings == Settings();
  cosAngle = std::cos(settings.angle);
  sinAngle = std::sin(settings.angle);
}

// Reads into a local copy, so asking about another time disturbs neither the cache nor its
// validity. Without a block, the cached settings are the answer.
StdUVGen::Settings StdUVGen::SettingsAt(TimeTick t) const {
  Settings s = settings;
  Interval valid = FOREVER;
  if (paramBlock) {
    for (int i = 0; i < PARAM_COUNT; ++i) paramBlock->GetValue(i, t, *Field(s, i), valid);
  }
  return s;
}

void StdUVGen::SetSettings(const Settings& s) {
  // Field needs a mutable object, so the loop walks a copy and leaves the caller's settings alone.
  Settings stored = s;
  for (int i = 0; i < PARAM_COUNT; ++i) paramBlock->SetValue(i, 0, *Field(stored, i));
  settings = s;
  Prepare();
}

void StdUVGen::UpdateCache(TimeTick t, Interval& valid) {
  if (!validInterval.InInterval(t)) {
    // Starts as wide as possible and is handed to each GetValue in turn, to end as the span over
    // which all five values hold.
    validInterval = FOREVER;
    for (int i = 0; i < PARAM_COUNT; ++i) {
      paramBlock->GetValue(i, t, *Field(settings, i), validInterval);
    }
    Prepare();
  }
  // Done for a cache hit too, so that what the caller builds on this mapping does not outlive it.
  valid &= validInterval;
}

Interval StdUVGen::ValidityAt(TimeTick t) {
  Interval scratch = NEVER;
  UpdateCache(t, scratch);
  return validInterval;
}

// Stopped part way by a shortage, the cache is still empty, so the next UpdateCache reads
// whichever block is installed.
void StdUVGen::ResetToDefaults() {
  validInterval.SetEmpty();
  ParamBlockDescID params[PARAM_COUNT];
  for (int i = 0; i < PARAM_COUNT; ++i)
    params[i] = {TYPE_FLOAT, nullptr, 1, static_cast<std::uint32_t>(i)};
  InstallMade(*this, 0, CreateParameterBlock(params, PARAM_COUNT, UVGEN_BLOCK_VERSION));
  // Needs the new block in place, because SetSettings writes through paramBlock.
  SetSettings(Settings());
}

EditorPanel* StdUVGen::CreatePanel(HWND, MtlEditorParams* params) {
  return new UVGenPage(this, params);
}

// The default mapping passes the sample's coordinates through, and costs no more than that: it
// runs for every sample the renderer takes.
inline StdUVGen::Mapped StdUVGen::Map(ShadingContext& sc, int filter) const {
  const Vector2 d = filter ? sc.DUV() : Vector2();
  if (identity) return {sc.uv.x, sc.uv.y, d.x, d.y};
  return Transform(sc.UV(), d);
}

// Scales and shifts, then rotates about (0.5, 0.5). With tilings of 2, no offset and a quarter
// turn, (0.75, 0.75) gives s = r = 1, which turns to (-1, 1) and lands at (-0.5, 1.5).
StdUVGen::Mapped StdUVGen::Transform(Vector2 uv, Vector2 d) const {
  const float s = uv.x * settings.uTiling + settings.uOffset - 0.5f;
  const float r = uv.y * settings.vTiling + settings.vOffset - 0.5f;
  // The filter widths are sizes, so signs are dropped here and in the rotation; a negative tiling
  // would otherwise make them negative. The result is the box around the turned footprint: widths
  // of 0.01 each become about 0.014 at 45 degrees.
  const float du = std::fabs(d.x * settings.uTiling), dv = std::fabs(d.y * settings.vTiling);
  return {cosAngle * s - sinAngle * r + 0.5f, sinAngle * s + cosAngle * r + 0.5f,
          std::fabs(cosAngle) * du + std::fabs(sinAngle) * dv,
          std::fabs(sinAngle) * du + std::fabs(cosAngle) * dv};
}

ColorA StdUVGen::SampleColor(ShadingContext& sc, UVSampler* sampler, int filter) {
  const Mapped m = Map(sc, filter);
  return filter ? sampler->FilteredColorAt(sc, m.u, m.v, m.du, m.dv)
                : sampler->ColorAt(sc, m.u, m.v);
}

float StdUVGen::SampleMono(ShadingContext& sc, UVSampler* sampler, int filter) {
  const Mapped m = Map(sc, filter);
  return filter ? sampler->FilteredMonoAt(sc, m.u, m.v, m.du, m.dv)
                : sampler->MonoAt(sc, m.u, m.v);
}

// Central differences of the mono value, half a pixel to each side (or a small fixed step
// where the context gives no derivatives).
Vector2 StdUVGen::SampleGradient(ShadingContext& sc, UVSampler* sampler, int filter) {
  constexpr float MIN_STEP = 1.0e-3f;
  // Asks for the derivatives even when filter is 0, because the step sizes come from them.
  const Mapped m = Map(sc, 1);
  const float hu = m.du > 0.0f ? m.du * 0.5f : MIN_STEP;
  const float hv = m.dv > 0.0f ? m.dv * 0.5f : MIN_STEP;
  auto mono = [&](float u, float v) {
    return filter ? sampler->FilteredMonoAt(sc, u, v, m.du, m.dv) : sampler->MonoAt(sc, u, v);
  };
  // Each difference is divided by the full distance between its samples: a du of 0.02 gives hu =
  // 0.01 and samples 0.02 apart. The slopes run along the mapped coordinates, the same axes
  // GetBumpVectors returns.
  return {(mono(m.u + hu, m.v) - mono(m.u - hu, m.v)) / (2.0f * hu),
          (mono(m.u, m.v + hv) - mono(m.u, m.v - hv)) / (2.0f * hv)};
}

// The surface derivatives along the mapped coordinates: the context's along (u, v), through
// the inverse of the mapping's linear part.
void StdUVGen::GetBumpVectors(ShadingContext& sc, Vector3 dP[2]) {
  Vector3 raw[2];
  sc.DPdUV(raw);
  const float tu = settings.uTiling, tv = settings.vTiling;
  const float det = tu * tv;
  // A tiling of 0 flattens the mapping and leaves no inverse, so the context's own vectors are
  // used instead of dividing by zero.
  if (identity || det == 0.0f) {
    dP[0] = raw[0];
    dP[1] = raw[1];
    return;
  }
  // With both tilings 2 and no rotation, det is 4 and a and d are 0.5: one mapped unit spans half
  // as much surface.
  const float a = cosAngle * tv / det, b = -sinAngle * tu / det;
  const float c = sinAngle * tv / det, d = cosAngle * tu / det;
  dP[0] = {a * raw[0].x + b * raw[1].x, a * raw[0].y + b * raw[1].y, a * raw[0].z + b * raw[1].z};
  dP[1] = {c * raw[0].x + d * raw[1].x, c * raw[0].y + d * raw[1].y, c * raw[0].z + d * raw[1].z};
}

unsigned int StdUVGen::Requirements(int) { return REQUIRES_UV; }
int StdUVGen::DisplayFlags() { return identity ? 0 : 1; }
void StdUVGen::PassThrough1(DWORD x) { passThrough1 = x; }
// Returns what PassThrough1 stored; it has no value of its own.
int StdUVGen::PassThrough2() { return static_cast<int>(passThrough1); }
void StdUVGen::PassThrough3(DWORD x) { passThrough3 = x; }

}  // namespace standin
