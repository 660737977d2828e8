/*
 * Draws a two-color checker pattern, with a coordinate generator in slot 0 and the color block in
 * slot 1. Evaluation hands the sampler to the generator, and the sampler turns a u, v pair into
 * one of the two cached colors. The colors come from the cache as it stands, so UpdateCache has to
 * run for the time in question before any evaluation.
 */
#include "standin/maps/checker_map.h"

#include <cmath>

#include "host/float_convert.h"
#include "host/memory_policy.h"

namespace standin {

namespace {
constexpr const char* COLOR_NAMES[CheckerMap::COLOR_COUNT] = {"Color 1", "Color 2"};
constexpr BuiltInMap::Kind CHECKER_KIND{"Checker", CHECKER_MAP_CLASS_ID, 1, COLOR_NAMES,
                                        CheckerMap::DEFAULT_COLORS};

// Which half-tile x falls in, as 0 or 1; a coordinate that is not a number counts as 0.
int HalfTileParity(float x) {
  std::int64_t n = 0;
  // Floor rather than plain truncation keeps the pattern regular below zero: 0.75 gives 1.5, then
  // 1, parity 1; -0.25 gives -0.5, then -1, parity 1, where truncation would give 0 and join two
  // squares.
  if (!TruncateToInt64(std::floor(static_cast<double>(x) * 2.0), n)) return 0;
  return static_cast<int>(n & 1);
}

float Mean(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }
}  // namespace

CheckerMap::CheckerMap() : BuiltInMap(CHECKER_KIND, color) {
  // By now the object is a CheckerMap, so the virtual call reaches the version below, which makes
  // the generator as well as the block.
  ConstructOrRelease(*this, [&] { ResetToDefaults(); });
}

CStr CheckerMap::SubAnimName(int i) {
  return i == 0 ? "Coordinates" : BuiltInMap::SubAnimName(i);
}

ReferenceTarget* CheckerMap::GetReference(int i) {
  return i == 0 ? coordGen : BuiltInMap::GetReference(i);
}

void CheckerMap::SetReference(int i, ReferenceTarget* target) {
  if (i == 0) {
    coordGen = dynamic_cast<UVGen*>(target);
  } else {
    BuiltInMap::SetReference(i, target);
  }
}

ReferenceTarget* CheckerMap::Clone(RemapDir& remap) {
  // The new map arrives with a default generator and block of its own, which CopyInto then
  // replaces with the mapped ones.
  return CopyInto(new CheckerMap(), remap);
}

unsigned int CheckerMap::CoordRequirements(int i) { return coordGen->Requirements(i); }

void CheckerMap::UpdateOwnCache(TimeTick t, Interval& valid) { coordGen->UpdateCache(t, valid); }

void CheckerMap::ResetToDefaults() {
  if (coordGen) {
    // A generator already in the slot is reset in place; only a map without one, as during
    // construction, gets a new one.
    coordGen->ResetToDefaults();
  } else {
    InstallMade(*this, 0, GetNewDefaultUVGen());
  }
  BuiltInMap::ResetToDefaults();
}

const Color& CheckerMap::ColorAt(float u, float v) const {
  // The color changes whenever either coordinate crosses a half tile: (0.75, 0.25) gives 1 ^ 0,
  // the second color, and (0.75, 0.75) gives 1 ^ 1, the first.
  return color[HalfTileParity(u) ^ HalfTileParity(v)];
}

ColorA CheckerMap::EvaluateColor(ShadingContext& sc) {
  // An id of 0 leaves the context's id as it was.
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

}  // namespace standin
