/*
 * Makes textures from a library's classes, runs a check on each class, and evaluates textures over
 * repeatable shading contexts so that results can be compared. EachTextureClassImpl loads each
 * path into its own registry and hands test a TextureClass, whose New gives textures that delete
 * themselves through DeleteMe. A test typically draws a grid, passes it to EvaluateAll, and gives
 * two such results to FirstDifference. Calls into the plugin mostly run within the scope of a
 * PluginCall that names them.
 */
#include "app/validate/texture_support.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/loading/plugin_texture.h"
#include "app/validate/plugin_call.h"
#include "standin/maps/built_in_class_desc.h"

namespace lumatide_host {

void DeleteAsTheHostDoes::operator()(ReferenceTarget* object) const {
  PluginCall call("DeleteThis");
  object->DeleteMe();
}

// The dynamic_cast decides ownership: a texture map goes to the caller, while an object of another
// kind is deleted here and the caller gets null.
OwnedTexture TextureClass::New() const {
  ReferenceTarget* object = nullptr;
  {
    PluginCall call("CreateInstance");
    object = desc.CreateInstance(0);
  }
  if (auto* map = dynamic_cast<TextureMap*>(object)) return OwnedTexture(map);
  if (object) object->DeleteMe();
  return nullptr;
}

// A load failure or a failing class ends the whole run at once, even after earlier passes.
// Otherwise one pass outweighs any number of skips, and with no pass the last skip's reason is
// reported.
CheckResult EachTextureClassImpl(const CheckInput& input,
                                 CheckResult (*test)(const TextureClass&, void*), void* context) {
  bool passed = false;
  std::string skipped = "no texture-map class to check";
  for (const std::string& path : input.paths) {
    // Lives for one path only, so test must not keep the TextureClass, which refers to it, after
    // returning.
    standin::ClassRegistry registry;
    standin::RegisterBuiltInClasses(registry);
    std::string error;
    const standin::ClassRegistry::Library* lib = nullptr;
    {
      PluginCall call("DllMain or an export, while loading");
      lib = registry.OpenLibrary(path, error);
    }
    if (!lib) return Failed("did not load: " + error);
    for (std::size_t i = 0; i < lib->classes.size(); ++i) {
      ClassDesc& desc = *lib->classes[i];
      if (desc.SuperClassCode() != TEXMAP_CLASS_CODE) continue;
      const TextureClass texture{desc, registry};
      // The texture made to prove that CreateInstance works lives until the full expression ends,
      // so it still exists while test runs.
      CheckResult result = texture.New() ? test(texture, context)
                                         : Failed("expected a texture map from CreateInstance; came none");
      if (result.outcome == Outcome::PASS) passed = true;
      if (result.outcome == Outcome::SKIP) skipped = result.detail;  // when no class takes it
      if (result.outcome == Outcome::PASS || result.outcome == Outcome::SKIP) continue;
      // The index counts all of the library's classes, including those passed over above: a
      // texture map in second place is "class 1".
      const std::string where = (input.paths.size() > 1 ? path + ": " : "") + "class " + std::to_string(i) + ": ";
      result.detail = where + result.detail;
      return result;
    }
  }
  return passed ? Passed() : Skipped(skipped);
}

IParamBlock* ParametersOf(TextureMap& map) {
  PluginCall call("NumRefs or GetReference");
  return PluginTexture::ParametersOf(map);
}

Sample Evaluate(TextureMap& map, const ShadingContext& sc) {
  // Each evaluation gets a fresh copy, so a change the texture makes to its context can't reach
  // the next call or the caller's grid.
  ShadingContext copy = sc;
  Sample s;
  {
    PluginCall call("EvaluateColor");
    s.color = map.EvaluateColor(copy);
  }
  copy = sc;
  {
    PluginCall call("EvaluateMono");
    s.mono = map.EvaluateMono(copy);
  }
  copy = sc;
  PluginCall call("EvaluateBump");
  s.bump = map.EvaluateBump(copy);
  return s;
}

// Unlike ==, this tells 0.0 from -0.0 and takes a NaN as equal to one with the same bits.
bool SameBits(const Sample& a, const Sample& b) { return std::memcmp(&a, &b, sizeof(Sample)) == 0; }

bool Finite(const Sample& s) {
  for (float f : {s.color.r, s.color.g, s.color.b, s.color.a, s.mono, s.bump.x, s.bump.y, s.bump.z}) {
    if (!std::isfinite(f)) return false;
  }
  return true;
}

std::string Number(double value) {
  char text[40];
  // Nine significant digits tell any two floats apart, though not any two doubles: 0.1f gives
  // 0.100000001.
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string SampleText(const Sample& s) {
  return "color (" + Number(s.color.r) + ", " + Number(s.color.g) + ", " + Number(s.color.b) + ", " +
         Number(s.color.a) + "), mono " + Number(s.mono) + ", bump (" + Number(s.bump.x) + ", " +
         Number(s.bump.y) + ", " + Number(s.bump.z) + ")";
}

std::string ContextText(const ShadingContext& sc) {
  return "uv (" + Number(sc.uv.x) + ", " + Number(sc.uv.y) + "), duv (" + Number(sc.duv.x) + ", " +
         Number(sc.duv.y) + "), point (" + Number(sc.point.x) + ", " + Number(sc.point.y) + ", " +
         Number(sc.point.z) + ")";
}

// Braced lists evaluate from left to right, so each context takes its seven draws in a fixed
// order; reordering them changes the grid a seed gives. count must not be negative.
std::vector<ShadingContext> ContextGrid(CheckRandom& random, int count) {
  std::vector<ShadingContext> grid(static_cast<std::size_t>(count));
  for (ShadingContext& sc : grid) {
    const auto f = [&random](double low, double high) { return static_cast<float>(random.Between(low, high)); };
    sc.uv = {f(-4, 4), f(-4, 4)};
    sc.duv = {f(1e-4, 1e-2), f(1e-4, 1e-2)};
    sc.point = {f(-4, 4), f(-4, 4), f(-4, 4)};
  }
  return grid;
}

std::vector<ShadingContext> SeededGrid(const CheckInput& input, int count) {
  CheckRandom random(input.seed);
  return ContextGrid(random, count);
}

std::vector<Sample> EvaluateAll(TextureMap& map, TimeTick t, const std::vector<ShadingContext>& grid) {
  Interval valid = FOREVER;
  {
    PluginCall call("UpdateCache");
    map.UpdateCache(t, valid);
  }
  std::vector<Sample> samples;
  samples.reserve(grid.size());
  for (const ShadingContext& sc : grid) samples.push_back(Evaluate(map, sc));
  return samples;
}

// Both sample vectors need at least as many entries as grid, since the indexing is unchecked.
std::string FirstDifference(const std::vector<ShadingContext>& grid, const std::vector<Sample>& expected,
                            const std::vector<Sample>& came) {
  for (std::size_t i = 0; i < grid.size(); ++i) {
    if (!SameBits(expected[i], came[i])) {
      return "at " + ContextText(grid[i]) + ": expected " + SampleText(expected[i]) + "; came " + SampleText(came[i]);
    }
  }
  return "";
}

}  // namespace lumatide_host
