/*
 * Tests how a texture handles the maps in its slots and how it is copied. Probe maps of a fixed
 * color go into the slots, and outputs sampled over one grid before and after each step show
 * whether the step had the effect it should. Ownership matters throughout: the probes are held by
 * a ProbeMaps, so they survive being taken out of a slot, while textures belong to an OwnedTexture
 * or to the slot they were put in.
 */
#include "app/validate/reference_checks.h"

#include <climits>
#include <string>

#include "app/validate/parameter_edits.h"
#include "app/validate/probe_map.h"
#include "app/validate/plugin_call.h"
#include "app/validate/texture_support.h"
#include "standin/objects/remap_dir.h"

namespace lumatide_host {

namespace {
constexpr int GRID = 64;
// The two probes differ in every channel.
const Color PROBE_A(0.9f, 0.1f, 0.3f);
const Color PROBE_B(0.2f, 0.8f, 0.6f);

std::string Slot(int i) { return "slot " + std::to_string(i); }

CheckResult Slots(const CheckInput& input) {
  return EachTextureClass(input, [](const TextureClass& c) {
    OwnedTexture texture = c.New();
    PluginCall call("SubMapCount, GetSubTexmapSlotName or GetSubMap");
    const int count = texture->SubMapCount();
    if (count < 0 || count > MAX_SUBMAPS) {
      return Failed("expected 0 to " + std::to_string(MAX_SUBMAPS) + " sub-map slots; came " + std::to_string(count));
    }
    for (int i = 0; i < count; ++i) {
      if (texture->GetSubTexmapSlotName(i).Length() == 0) return Failed(Slot(i) + ": expected a name; came \"\"");
    }
    // Just outside either end, and the extremes of int, where a slot computed by adding to the
    // index would overflow. The name call only has to return; its text is not judged, but a
    // sub-map there is a failure.
    for (int i : {-1, count, count + 1, INT_MAX, INT_MIN}) {
      texture->GetSubTexmapSlotName(i);
      if (texture->GetSubMap(i)) return Failed("expected no sub-map in " + Slot(i) + " of " + std::to_string(count) + "; came one");
    }
    return Passed();
  });
}

// Each slot takes a map and gives it back, the output shows it, two maps trade places, and an
// empty slot gives the texture's output as it was.
CheckResult SubMaps(const CheckInput& input) {
  return EachTextureClass(input, [&input](const TextureClass& c) {
    OwnedTexture texture = c.New();
    const int count = texture->SubMapCount();
    if (count <= 0) return Skipped("the texture has no sub-map slot");
    const std::vector<ShadingContext> grid = SeededGrid(input, GRID);
    ProbeMaps probes;
    // Sampled before any map is set: it serves as the yardstick both for a map that shows and for
    // a slot emptied again.
    const std::vector<Sample> bare = EvaluateAll(*texture, 0, grid);
    PluginCall call("SetSubMap or GetSubMap");
    for (int i = 0; i < count; ++i) {
      ProbeMap* a = probes.Make(PROBE_A);
      texture->SetSubMap(i, a);
      if (texture->GetSubMap(i) != a) return Failed(Slot(i) + ": expected the map put there back; came another");
      if (FirstDifference(grid, bare, EvaluateAll(*texture, 0, grid)).empty()) {
        return Failed(Slot(i) + ": expected the output to show the map put there; came the same at all " + std::to_string(GRID) + " contexts");
      }
      ProbeMap* b = probes.Make(PROBE_B);
      // The next slot, wrapping round: of three slots, slot 2 is paired with slot 0. With a single
      // slot other is i itself, so b simply replaces a and there is no swap to test.
      const int other = count > 1 ? (i + 1) % count : i;
      texture->SetSubMap(other, b);
      if (other != i) {
        // After this line b is in both slots and a in neither; a stays alive only because probes
        // holds it, so it can be put into the other slot next.
        texture->SetSubMap(i, b);
        texture->SetSubMap(other, a);
        if (texture->GetSubMap(i) != b || texture->GetSubMap(other) != a) {
          return Failed(Slot(i) + " and " + Slot(other) + ": expected their maps swapped; came others");
        }
        // Both slots are emptied before the comparison with bare, so each round starts from a
        // texture without probes.
        texture->SetSubMap(other, nullptr);
      }
      texture->SetSubMap(i, nullptr);
      if (texture->GetSubMap(i)) return Failed(Slot(i) + ": expected no map once emptied; came one");
      const std::string d = FirstDifference(grid, bare, EvaluateAll(*texture, 0, grid));
      if (!d.empty()) return Failed(Slot(i) + " emptied again, " + d);
    }
    return Passed();
  });
}

// A texture put into its own slot, or into the slot of one that already holds it, would be
// evaluated without end: the slot refuses it.
CheckResult CycleRefused(const CheckInput& input) {
  return EachTextureClass(input, [](const TextureClass& c) {
    OwnedTexture texture = c.New();
    PluginCall call("SetSubMap or GetSubMap");
    if (texture->SubMapCount() <= 0) return Skipped("the texture has no sub-map slot");
    // Refusal is judged by what the slot holds afterwards, so a texture may refuse in whatever way
    // it likes as long as it does not keep the map.
    texture->SetSubMap(0, texture.get());
    if (texture->GetSubMap(0) == texture.get()) {
      texture->SetSubMap(0, nullptr);  // so that it can be deleted
      return Failed("slot 0: expected the texture itself refused; came it in the slot");
    }
    OwnedTexture outer = c.New();
    outer->SetSubMap(0, texture.get());
    if (outer->GetSubMap(0) != texture.get()) return Skipped("slot 0 takes no map of this class");
    TextureMap* inner = texture.release();  // outer's now: it goes when outer goes
    // outer already holds inner, so accepting this would close a loop of two: outer to inner and
    // back to outer.
    inner->SetSubMap(0, outer.get());
    if (inner->GetSubMap(0) == outer.get()) {
      inner->SetSubMap(0, nullptr);  // so that the two can be deleted
      return Failed("slot 0: expected a texture that holds this one refused; came it in the slot");
    }
    return Passed();
  });
}

// A copy is deep: editing it changes nothing of the original, and it outlives the original.
CheckResult DeepClone(const CheckInput& input) {
  return EachTextureClass(input, [&input](const TextureClass& c) {
    const std::vector<ShadingContext> grid = SeededGrid(input, GRID);
    ProbeMaps probes;
    OwnedTexture original = c.New();
    IParamBlock* block = ParametersOf(*original);
    if (block) {
      // Moved off the defaults, so a copy that is merely a new texture of the class can be told
      // from a real one by its output.
      for (int i = 0; i < block->NumParams(); ++i) SetChanged(*block, i, 0);
    }
    if (original->SubMapCount() > 0) original->SetSubMap(0, probes.Make(PROBE_A));
    const std::vector<Sample> before = EvaluateAll(*original, 0, grid);
    ReferenceTarget* copied = nullptr;
    {
      PluginCall call("Clone");
      copied = standin::CloneObject(original.get());
    }
    if (!copied) return Failed("expected a copy; came none");
    // Tested before copy takes ownership: with the same object in both owners it would be deleted
    // twice.
    if (copied == original.get()) return Failed("expected a copy; came the texture itself");
    auto* map = dynamic_cast<TextureMap*>(copied);
    if (!map) {
      // Nothing owns an object of another kind, so it is deleted here.
      copied->DeleteMe();
      return Failed("expected a texture map as the copy; came another kind of object");
    }
    OwnedTexture copy(map);
    if (const std::string d = FirstDifference(grid, before, EvaluateAll(*copy, 0, grid)); !d.empty()) {
      return Failed("the copy, " + d);
    }
    if (IParamBlock* copyBlock = ParametersOf(*copy)) {
      for (int i = 0; i < copyBlock->NumParams(); ++i) SetChanged(*copyBlock, i, 0);
    }
    if (copy->SubMapCount() > 0) {
      // Edits the probe in the copy's slot directly. If the copy shared that probe with the
      // original instead of cloning it, the original's output would change and the next comparison
      // would catch it.
      if (auto* probe = dynamic_cast<ProbeMap*>(copy->GetSubMap(0))) probe->color = PROBE_B;
    }
    if (const std::string d = FirstDifference(grid, before, EvaluateAll(*original, 0, grid)); !d.empty()) {
      return Failed("the original after its copy was edited, " + d);
    }
    // Sampled after the edits and before the original goes, so the last comparison shows only what
    // deleting the original does to the copy.
    const std::vector<Sample> edited = EvaluateAll(*copy, 0, grid);
    original.reset();
    if (const std::string d = FirstDifference(grid, edited, EvaluateAll(*copy, 0, grid)); !d.empty()) {
      return Failed("the copy after the original was deleted, " + d);
    }
    return Passed();
  });
}
}  // namespace

std::vector<Check> ReferenceChecks() {
  return {
      {"references.slots", "0 to 64 sub-map slots, each named, none outside them", 3, 10, Slots},
      {"references.submap", "each slot takes a map, gives it back, shows it, swaps it and lets it go", 4, 10, SubMaps},
      {"references.cycle", "a texture is refused in its own slot and in one of a texture holding it", 4, 10, CycleRefused},
      {"clone.deep", "a copy gives the same output, edits of it leave the original alone, it outlives the original", 3, 10, DeepClone},
  };
}

}  // namespace lumatide_host
