#pragma once
// What the checks of a texture class share: new textures of the class, made and deleted as the
// host makes and deletes them; a seeded grid of shading contexts; what a texture gives there,
// compared bit for bit and shown as text.
#include <memory>
#include <string>
#include <vector>

#include "app/validate/check.h"
#include "app/validate/check_random.h"
#include "app/validate/check_support.h"
#include "host/mtlbase.h"
#include "host/paramblock.h"
#include "host/shading_context.h"

namespace lumatide_host {

struct DeleteAsTheHostDoes {
  void operator()(ReferenceTarget* object) const;
};
using OwnedTexture = std::unique_ptr<TextureMap, DeleteAsTheHostDoes>;

// A texture-map class of a library, in a registry that also knows the host's own classes (so
// that scenes holding its textures load).
struct TextureClass {
  ClassDesc& desc;
  const standin::ClassRegistry& registry;
  // A new texture of the class; none when CreateInstance gives none or no texture map.
  OwnedTexture New() const;
};

// A library's texture-map classes each given to test, which gets a TextureClass; a class whose
// CreateInstance gives no texture map fails. SKIP when no library has such a class.
CheckResult EachTextureClassImpl(const CheckInput& input,
                                 CheckResult (*test)(const TextureClass&, void*), void* context);
template <class Test>
CheckResult EachTextureClass(const CheckInput& input, Test test) {
  return EachTextureClassImpl(
      input, [](const TextureClass& c, void* t) { return (*static_cast<Test*>(t))(c); }, &test);
}

// The parameter block among a texture's references, or none.
IParamBlock* ParametersOf(TextureMap& map);

// What a texture gives for one shading context.
struct Sample {
  ColorA color;
  float mono = 0.0f;
  Vector3 bump;
};
Sample Evaluate(TextureMap& map, const ShadingContext& sc);
bool SameBits(const Sample& a, const Sample& b);
bool Finite(const Sample& s);
// "color (r, g, b, a), mono m, bump (x, y, z)", each number to its last bit.
std::string SampleText(const Sample& s);
// "uv (u, v)" and the rest of a context that a texture may read.
std::string ContextText(const ShadingContext& sc);
std::string Number(double value);

// count shading contexts on a surface near the origin: coordinates in [-4, 4], derivatives
// small and positive, as a renderer hands them over.
std::vector<ShadingContext> ContextGrid(CheckRandom& random, int count);
// ContextGrid drawn by a generator of its own from the run's seed: a check that draws nothing
// else.
std::vector<ShadingContext> SeededGrid(const CheckInput& input, int count);
// The texture brought up to date for t, then evaluated at every context of grid.
std::vector<Sample> EvaluateAll(TextureMap& map, TimeTick t, const std::vector<ShadingContext>& grid);
// The first context where two evaluations of grid differ, as "at uv (...): expected ...; came
// ...", or "" when they agree bit for bit.
std::string FirstDifference(const std::vector<ShadingContext>& grid, const std::vector<Sample>& expected,
                            const std::vector<Sample>& came);

}  // namespace lumatide_host
