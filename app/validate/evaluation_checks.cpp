/*
 * Evaluates textures over grids of shading contexts and compares the samples with each other or
 * with what finite input calls for. Most checks make a new texture for the class at hand, evaluate
 * a grid seeded from the input, and report the first context that goes wrong. EvaluateAll brings
 * the texture up to date for a time before it evaluates. Code that calls Evaluate or the texture's
 * own methods directly needs that update to have been done first.
 */
#include "app/validate/evaluation_checks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

#include "app/validate/allocation_probe.h"
#include "app/validate/parameter_edits.h"
#include "app/validate/plugin_call.h"
#include "app/validate/texture_support.h"

namespace lumatide_host {

namespace {
constexpr int GRID = 256;
constexpr int THREADS = 8;
constexpr int THREAD_PASSES = 20;
// Time of the second key in ConstantOverValidity, whose sample times and limits are multiples or
// halves of it.
constexpr TimeTick KEY_TIME = 1600;

CheckResult AllFinite(const CheckInput& input) {
  return EachTextureClass(input, [&input](const TextureClass& c) {
    const std::vector<ShadingContext> grid = SeededGrid(input, GRID);
    OwnedTexture texture = c.New();
    const std::vector<Sample> samples = EvaluateAll(*texture, 0, grid);
    for (std::size_t k = 0; k < grid.size(); ++k) {
      if (!Finite(samples[k])) {
        return Failed("at " + ContextText(grid[k]) + ": expected finite values; came " + SampleText(samples[k]));
      }
    }
    return Passed();
  });
}

CheckResult Deterministic(const CheckInput& input) {
  return EachTextureClass(input, [&input](const TextureClass& c) {
    const std::vector<ShadingContext> grid = SeededGrid(input, GRID);
    OwnedTexture texture = c.New();
    const std::vector<Sample> first = EvaluateAll(*texture, 0, grid);
    // The first comparison repeats the grid on the same texture and finds state that evaluation
    // leaves behind. The second uses a fresh texture and finds values that depend on the instance
    // or on what ran before it.
    if (const std::string d = FirstDifference(grid, first, EvaluateAll(*texture, 0, grid)); !d.empty()) {
      return Failed("evaluated twice, " + d);
    }
    OwnedTexture other = c.New();
    if (const std::string d = FirstDifference(grid, first, EvaluateAll(*other, 0, grid)); !d.empty()) {
      return Failed("a second texture, " + d);
    }
    return Passed();
  });
}

CheckResult ContextUnchanged(const CheckInput& input) {
  return EachTextureClass(input, [&input](const TextureClass& c) {
    const std::vector<ShadingContext> grid = SeededGrid(input, GRID);
    OwnedTexture texture = c.New();
    // Brings the texture up to date for time 0, since the calls below go straight to its methods.
    EvaluateAll(*texture, 0, grid);
    for (const ShadingContext& given : grid) {
      ShadingContext sc = given;
      const char* call = "EvaluateColor";
      {
        PluginCall in(call);
        texture->EvaluateColor(sc);
      }
      // The next method runs only while the context is still intact, so call keeps the name of the
      // one that changed it. If EvaluateColor alters sc, both later blocks are skipped and the
      // message names EvaluateColor.
      if (std::memcmp(&sc, &given, sizeof sc) == 0) {
        call = "EvaluateMono";
        PluginCall in(call);
        texture->EvaluateMono(sc);
      }
      if (std::memcmp(&sc, &given, sizeof sc) == 0) {
        call = "EvaluateBump";
        PluginCall in(call);
        texture->EvaluateBump(sc);
      }
      // The comparison is by bytes, so a change from 0.0 to -0.0 counts, which == on floats would
      // miss.
      if (std::memcmp(&sc, &given, sizeof sc) != 0) {
        return Failed(std::string(call) + ": expected the context as given, " + ContextText(given) + "; came " +
                      ContextText(sc));
      }
    }
    return Passed();
  });
}

// Coordinates far off, not numbers, infinite or subnormal, and derivatives of zero: no crash
// and no hang, and finite values wherever what came in was finite.
CheckResult Extreme(const CheckInput& input) {
  return EachTextureClass(input, [](const TextureClass& c) {
    constexpr float INF = std::numeric_limits<float>::infinity();
    const float values[] = {1e30f, -1e30f, std::numeric_limits<float>::denorm_min(), 0.0f, -0.0f,
                            std::numeric_limits<float>::quiet_NaN(), INF, -INF};
    OwnedTexture texture = c.New();
    Interval valid = FOREVER;
    {
      // Evaluate is called directly below, so the update for time 0 is made here, once for all the
      // coordinates.
      PluginCall call("UpdateCache");
      texture->UpdateCache(0, valid);
    }
    // Every pair of the 8 values is tried, 64 in all. Finite output is asked for in the 25 pairs
    // where both are finite; the others only have to return. A finite 1e30 is still demanding, as
    // its square is beyond the range of a float.
    for (float a : values) {
      for (float b : values) {
        ShadingContext sc;
        sc.uv = {a, b};
        sc.duv = {0.0f, 0.0f};
        sc.point = {a, b, a};
        const Sample s = Evaluate(*texture, sc);
        if (std::isfinite(a) && std::isfinite(b) && !Finite(s)) {
          return Failed("at " + ContextText(sc) + ": expected finite values; came " + SampleText(s));
        }
      }
    }
    return Passed();
  });
}

// Inside the interval the texture reports for a time, it gives what it gives at that time.
CheckResult ConstantOverValidity(const CheckInput& input) {
  return EachTextureClass(input, [&input](const TextureClass& c) {
    CheckRandom random(input.seed);
    const std::vector<ShadingContext> grid = ContextGrid(random, 32);
    OwnedTexture texture = c.New();
    // Keys at 0 and KEY_TIME on one randomly picked parameter give the texture something that can
    // vary with time. The first key holds the value read at 0, the second that value passed
    // through Changed. A texture without parameters is tested as it was created.
    if (IParamBlock* block = ParametersOf(*texture); block && block->NumParams() > 0) {
      const int i = static_cast<int>(random.Below(static_cast<std::size_t>(block->NumParams())));
      WriteKey(*block, i, 0, ReadParam(*block, i, 0));
      WriteKey(*block, i, KEY_TIME, Changed(ReadParam(*block, i, 0)));
    }
    // The times lie before the first key, on it, between the two, on the second and after it.
    for (TimeTick t : {-KEY_TIME, 0, KEY_TIME / 2, KEY_TIME, 2 * KEY_TIME}) {
      Interval valid;
      {
        PluginCall call("ValidityAt");
        valid = texture->ValidityAt(t);
      }
      if (!valid.InInterval(t)) continue;  // parameters.validity's failure
      const std::vector<Sample> at = EvaluateAll(*texture, t, grid);
      // Limits the interval to 3200 either side of t, so an unbounded one still gives times near
      // the keys. At t = 800 such an interval gives low -2400, high 4000 and a middle of 800. As t
      // is inside the interval here, low is never above high.
      const TimeTick low = std::max(valid.Start(), t - 2 * KEY_TIME), high = std::min(valid.End(), t + 2 * KEY_TIME);
      for (TimeTick other : {low, high, low / 2 + high / 2}) {
        const std::string d = FirstDifference(grid, at, EvaluateAll(*texture, other, grid));
        if (!d.empty()) {
          return Failed("valid over [" + std::to_string(valid.Start()) + ", " + std::to_string(valid.End()) +
                        "] at time " + std::to_string(t) + ", at time " + std::to_string(other) + " " + d);
        }
      }
    }
    return Passed();
  });
}

CheckResult Threads(const CheckInput& input) {
  return EachTextureClass(input, [&input](const TextureClass& c) {
    const std::vector<ShadingContext> grid = SeededGrid(input, GRID);
    OwnedTexture texture = c.New();
    // This pass also brings the texture up to date before the threads start; they only evaluate,
    // all on this one shared texture.
    const std::vector<Sample> single = EvaluateAll(*texture, 0, grid);
    // One string per thread, sized beforehand, so each thread writes only its own and needs no
    // lock. They are read after the joins.
    std::vector<std::string> differs(THREADS);
    std::vector<std::thread> threads;
    for (int r = 0; r < THREADS; ++r) {
      // r is captured by value because the loop goes on changing it while the thread runs.
      threads.emplace_back([&, r] {
        // A thread stops at its first difference, so a later matching pass cannot overwrite the
        // text.
        for (int pass = 0; pass < THREAD_PASSES && differs[r].empty(); ++pass) {
          std::vector<Sample> samples;
          for (const ShadingContext& sc : grid) samples.push_back(Evaluate(*texture, sc));
          differs[r] = FirstDifference(grid, single, samples);
        }
      });
    }
    for (std::thread& t : threads) t.join();
    for (int r = 0; r < THREADS; ++r) {
      if (!differs[r].empty()) return Failed("thread " + std::to_string(r + 1) + " of " + std::to_string(THREADS) + ", " + differs[r]);
    }
    return Passed();
  });
}

// A renderer evaluates millions of times a frame, on every core: an allocation there is a lock
// and a cost the texture should have paid in UpdateCache. After a warm-up pass (the texture
// brought up to date and the grid evaluated once, on the same texture), the same grid again,
// each call counted alone.
CheckResult NoAllocation(const CheckInput& input) {
  return EachTextureClass(input, [&input](const TextureClass& c) {
    std::string whyNot;
    const AllocationProbe* probe = AllocationProbe::InThisProcess(whyNot);
    // Where the probe cannot work the check is skipped with the probe's reason, as nothing was
    // measured.
    if (!probe) return Skipped(whyNot);
    struct Call {
      const char* name;
      void (*evaluate)(TextureMap& map, ShadingContext& sc);
    };
    // Lambdas without captures convert to plain function pointers, so calling through the table
    // makes no allocation of its own inside the counted stretch.
    static constexpr Call CALLS[] = {
        {"EvaluateColor", [](TextureMap& map, ShadingContext& sc) { map.EvaluateColor(sc); }},
        {"EvaluateMono", [](TextureMap& map, ShadingContext& sc) { map.EvaluateMono(sc); }},
        {"EvaluateBump", [](TextureMap& map, ShadingContext& sc) { map.EvaluateBump(sc); }},
    };
    const std::vector<ShadingContext> grid = SeededGrid(input, GRID);
    OwnedTexture texture = c.New();
    EvaluateAll(*texture, 0, grid);
    for (const ShadingContext& given : grid) {
      for (const Call& call : CALLS) {
        ShadingContext sc = given;
        // Whatever stands between Start and Stop is counted, PluginCall included, so it must not
        // allocate either. The context is copied before, and the failure text is built after Stop.
        probe->Start();
        {
          PluginCall in(call.name);
          call.evaluate(*texture, sc);
        }
        if (const unsigned long calls = probe->Stop(); calls != 0) {
          return Failed(std::string(call.name) + " at " + ContextText(given) +
                        ": expected no call to the allocator (an allocation, a reallocation or a free) after the grid's "
                        "first pass; came " + std::to_string(calls));
        }
      }
    }
    return Passed();
  });
}
}  // namespace

// The first number of a row is its level. At the default level of 5 a run leaves out
// evaluation.threads at 6 and evaluation.no_allocation at 9. The text "8 threads" repeats THREADS
// and has to change with it.
std::vector<Check> EvaluationChecks() {
  return {
      {"evaluation.finite", "finite color, mono and bump over a seeded grid of shading contexts", 2, 10, AllFinite},
      {"evaluation.deterministic", "the same values on every call, from every texture of the class", 3, 10, Deterministic},
      {"evaluation.context_unchanged", "the shading context comes back as it was given", 3, 10, ContextUnchanged},
      {"evaluation.extreme", "coordinates of +-1e30, not-a-number, infinite, subnormal, zero derivatives: no crash, no hang, finite from finite", 4, 10, Extreme},
      {"evaluation.validity_constant", "the output holds over the validity interval it reported", 5, 10, ConstantOverValidity},
      {"evaluation.threads", "8 threads evaluating at once give the values of one", 6, 10, Threads},
      {"evaluation.no_allocation", "no call to the allocator while evaluating, once the grid was evaluated", 9, 10,
       NoAllocation, true},
  };
}

}  // namespace lumatide_host
