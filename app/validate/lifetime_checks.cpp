/*
 * Makes and deletes textures in bulk and compares a reading taken before with one taken after.
 * Each check hands EachTextureClass a function that works on one class and returns Passed, Failed
 * or Skipped. What is compared differs: the count of live objects, sampled outputs, or the bytes
 * the heap holds. The object count and the heap reading cover more than the textures made here, so
 * the first reading must come before the work it measures, and all textures made in between must
 * be gone by the second.
 */
#include "app/validate/lifetime_checks.h"

#include <algorithm>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator keeps its own count; its header is not always installed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/validate/parameter_edits.h"
#include "app/validate/texture_support.h"

namespace lumatide_host {

namespace {
constexpr int LIFECYCLES = 100;
constexpr int LIVE_TEXTURES = 64;
constexpr int MEMORY_LIFECYCLES = 1000;
constexpr int GRID = 16;

CheckResult CreateDelete(const CheckInput& input) {
  return EachTextureClass(input, [](const TextureClass& c) {
    const long before = Animatable::LiveCount();
    for (int i = 0; i < LIFECYCLES; ++i) {
      // The texture is a temporary that dies with this condition, so one is deleted before the
      // next is made.
      if (!c.New()) return Failed("expected texture " + std::to_string(i + 1) + " to be made; came none");
    }
    const long after = Animatable::LiveCount();
    if (after != before) {
      return Failed("expected " + std::to_string(before) + " live objects after " + std::to_string(LIFECYCLES) +
                    " textures made and deleted; came " + std::to_string(after));
    }
    return Passed();
  });
}

// An edit of one texture of many changes what no other gives, and deleting them in any order
// leaves the rest as they were.
CheckResult Independent(const CheckInput& input) {
  return EachTextureClass(input, [&input](const TextureClass& c) {
    // One generator draws the grid, then the edited texture, then the deletion order. Changing the
    // order of these draws changes what a given seed tests.
    CheckRandom random(input.seed);
    const std::vector<ShadingContext> grid = ContextGrid(random, GRID);
    std::vector<OwnedTexture> live;
    std::vector<std::vector<Sample>> outputs;
    for (int i = 0; i < LIVE_TEXTURES; ++i) {
      live.push_back(c.New());
      if (!live.back()) return Failed("expected " + std::to_string(LIVE_TEXTURES) + " live textures; came " + std::to_string(i));
      outputs.push_back(EvaluateAll(*live.back(), 0, grid));
    }
    const std::size_t edited = random.Below(live.size());
    IParamBlock* block = ParametersOf(*live[edited]);
    if (!block || block->NumParams() == 0) return Skipped("the texture has no parameter to edit");
    for (int p = 0; p < block->NumParams(); ++p) SetChanged(*block, p, 0);
    // The edited texture gets a new baseline, while the others keep the one from before the edit.
    // A change that leaked into another texture therefore shows in round 0 below.
    outputs[edited] = EvaluateAll(*live[edited], 0, grid);
    std::vector<std::size_t> order(live.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random.Below(i)]);
    // Round k compares the survivors before it deletes one more: round 0 sees only the edit, round
    // 63 the last texture after 63 deletions.
    for (std::size_t k = 0; k < order.size(); ++k) {
      for (std::size_t i = 0; i < live.size(); ++i) {
        // Deleted textures stay in the vector as null, so index i keeps matching outputs[i].
        if (!live[i]) continue;
        const std::string differs = FirstDifference(grid, outputs[i], EvaluateAll(*live[i], 0, grid));
        if (differs.empty()) continue;
        return Failed("texture " + std::to_string(i) + " of " + std::to_string(LIVE_TEXTURES) + ", after " +
                      (k == 0 ? "texture " + std::to_string(edited) + " was edited"
                              : std::to_string(k) + " others were deleted") + ", " + differs);
      }
      live[order[k]].reset();
    }
    return Passed();
  });
}

// Bytes the heap holds for the program; 0 where the platform does not tell.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
  return mallinfo2().uordblks;
#else
  return 0;
#endif
}

CheckResult MemoryBack(const CheckInput& input) {
  return EachTextureClass(input, [&input](const TextureClass& c) {
    // Built before the first heap reading and kept past the last, so its memory counts in both.
    const std::vector<ShadingContext> grid = SeededGrid(input, 1);
    const auto lifecycle = [&] {
      OwnedTexture texture = c.New();
      if (texture) EvaluateAll(*texture, 0, grid);
    };
    for (int i = 0; i < 10; ++i) lifecycle();  // whatever a first use sets up for good
    const std::size_t before = HeapInUse();
    for (int i = 0; i < MEMORY_LIFECYCLES; ++i) lifecycle();
    const std::size_t after = HeapInUse();
    // Adding to before, rather than subtracting it from after, keeps the unsigned arithmetic right
    // when the heap shrank. The bound is 65536 bytes over 1000 lifecycles: 65 bytes kept by each
    // (65000) stay within it, 66 (66000) fail.
    if (after > before + MAX_LIFETIME_GROWTH) {
      return Failed("expected the heap back within " + std::to_string(MAX_LIFETIME_GROWTH) + " bytes of " +
                    std::to_string(before) + " after " + std::to_string(MEMORY_LIFECYCLES) +
                    " textures made, evaluated and deleted; came " + std::to_string(after));
    }
    return Passed();
  });
}
}  // namespace

// The numbers in these texts repeat LIFECYCLES, LIVE_TEXTURES and MEMORY_LIFECYCLES by hand, so
// they must change together.
std::vector<Check> LifetimeChecks() {
  return {
      {"lifetime.create_delete", "100 textures made and deleted leave no object behind", 2, 10, CreateDelete},
      {"lifetime.instances.independent", "64 live textures: an edit of one changes no other, deleting some changes none left", 3, 10, Independent},
      {"lifetime.memory", "the heap comes back after 1000 textures made, evaluated and deleted", 8, 30, MemoryBack},
  };
}

}  // namespace lumatide_host
