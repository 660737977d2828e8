/*
 * Edits the parameters of freshly made textures and judges the values read back, the outputs
 * evaluated and the validity intervals reported. Most checks run through EachBlock, which makes
 * the texture and finds its parameter block, and they edit through ReadParam, WriteParam and
 * WriteKey. The usual pattern is to evaluate a seeded grid of contexts as a baseline, edit,
 * evaluate again and look for the first difference. Some compare with a second texture of the same
 * class instead. Random draws come from the input's seed, so the same seed asks for the same
 * edits.
 */
#include "app/validate/parameter_checks.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "app/validate/parameter_edits.h"
#include "app/validate/plugin_call.h"
#include "app/validate/texture_support.h"

namespace lumatide_host {

namespace {
constexpr int GRID = 64;
constexpr int FUZZ_CHANGES = 200;
constexpr int READERS = 8;
constexpr int WRITES = 200;
constexpr TimeTick KEY_TIME = 1600;  // frame 10
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// Each texture class with a parameter block given to test(texture, block); SKIP without one.
template <class Test>
CheckResult EachBlock(const CheckInput& input, Test test) {
  return EachTextureClass(input, [&test](const TextureClass& c) {
    // Each check gets a texture of its own, so its edits reach no other check. The references
    // given to test hold only until it returns.
    OwnedTexture texture = c.New();
    IParamBlock* block = ParametersOf(*texture);
    if (!block) return Skipped("the texture holds no parameter block");
    return test(c, *texture, *block);
  });
}

CheckResult Enumerate(const CheckInput& input) {
  return EachBlock(input, [](const TextureClass&, TextureMap&, IParamBlock& block) {
    const int count = block.NumParams();
    if (count < 0) return Failed("expected a parameter count of 0 or more; came " + std::to_string(count));
    for (int i = 0; i < count; ++i) {
      const int type = block.ParamType(i);
      // Comes before any value is read, because ReadParam treats every type other than TYPE_COLOR
      // as a float.
      if (type != TYPE_FLOAT && type != TYPE_COLOR) {
        return Failed("parameter " + std::to_string(i) + ": expected a float or a color; came type " + std::to_string(type));
      }
      if (block.ParameterName(i).Length() == 0) return Failed("parameter " + std::to_string(i) + ": expected a name; came \"\"");
      if (!block.ParameterDimension(i)) return Failed(ParamText(block, i) + ": expected a dimension; came none");
      // The texture was just made and nothing has been set, so the value at time 0 is the default.
      const ParamValue value = ReadParam(block, i, 0);
      if (!InRange(value)) {
        return Failed(ParamText(block, i) + ": expected a default " +
                      (type == TYPE_COLOR ? "within [0, 1] in every channel" : "that is a finite number") +
                      "; came " + ValueText(value));
      }
    }
    return Passed();
  });
}

CheckResult IndexBounds(const CheckInput& input) {
  return EachTextureClass(input, [](const TextureClass& c) {
    // Made here rather than through EachBlock, so that textures without a parameter block are
    // tested too.
    OwnedTexture texture = c.New();
    PluginCall call("SubAnimCount, SubAnimName, SubAnimAt, NumRefs or GetReference");
    const int subAnims = texture->SubAnimCount();
    // With 3 sub-animatables these are -1, 3, 4 and the two ends of int. A test of i < count alone
    // would let the negative ones through, and i > count would let 3 through.
    for (int i : {-1, subAnims, subAnims + 1, INT_MAX, INT_MIN}) {
      // The name is not looked at; the call only has to return.
      texture->SubAnimName(i);
      if (texture->SubAnimAt(i)) {
        return Failed("expected no sub-animatable for index " + std::to_string(i) + " of " + std::to_string(subAnims) + "; came one");
      }
    }
    const int refs = texture->NumRefs();
    for (int i : {-1, refs, refs + 1, INT_MAX, INT_MIN}) {
      if (texture->GetReference(i)) {
        return Failed("expected no reference for index " + std::to_string(i) + " of " + std::to_string(refs) + "; came one");
      }
    }
    return Passed();
  });
}

// Each parameter takes a new value, reads it back, and the texture shows it.
CheckResult RoundTrip(const CheckInput& input) {
  return EachBlock(input, [&input](const TextureClass&, TextureMap& texture, IParamBlock& block) {
    const std::vector<ShadingContext> grid = SeededGrid(input, GRID);
    for (int i = 0; i < block.NumParams(); ++i) {
      // Taken anew for each parameter, because the changes to earlier ones stay in the texture.
      const std::vector<Sample> before = EvaluateAll(texture, 0, grid);
      const ParamValue old = ReadParam(block, i, 0);
      const ParamValue now = Changed(old);
      WriteParam(block, i, 0, now);
      const ParamValue back = ReadParam(block, i, 0);
      // Compared bit for bit: a value that is stored and not computed with must come back exactly.
      if (!SameBits(back, now)) {
        return Failed(ParamText(block, i) + ": expected " + ValueText(now) + " back; came " + ValueText(back));
      }
      // Here an empty difference is the failure: the output has to change at one context at least.
      if (FirstDifference(grid, before, EvaluateAll(texture, 0, grid)).empty()) {
        return Failed(ParamText(block, i) + ": expected the output to change when it went from " + ValueText(old) +
                      " to " + ValueText(now) + "; came the same at all " + std::to_string(GRID) + " contexts");
      }
    }
    return Passed();
  });
}

// A texture animated by two keys gives at each time what a texture holding that time's value
// as a constant gives.
CheckResult Keys(const CheckInput& input) {
  return EachBlock(input, [&input](const TextureClass& c, TextureMap& texture, IParamBlock& block) {
    if (block.NumParams() == 0) return Skipped("the texture has no parameter to animate");
    CheckRandom random(input.seed);
    const std::vector<ShadingContext> grid = ContextGrid(random, GRID);
    // One parameter is keyed per run, chosen by the seed.
    const int i = static_cast<int>(random.Below(static_cast<std::size_t>(block.NumParams())));
    const ParamValue first = ReadParam(block, i, 0);
    WriteKey(block, i, 0, first);
    // The second key has to differ from the first, or the animation would be a constant and prove
    // nothing. A number of 0.25 is keyed to 1.0.
    WriteKey(block, i, KEY_TIME, Changed(first));
    // Two keys were just set on an unkeyed parameter, so any other count means it does not hold
    // them.
    if (block.NumKeys(i) != 2) return Skipped(ParamText(block, i) + " takes no keys");
    // On the first key, halfway, on the second key and past it: 0, 800, 1600 and 3200.
    for (TimeTick t : {0, KEY_TIME / 2, KEY_TIME, 2 * KEY_TIME}) {
      OwnedTexture still = c.New();
      // The value is read from the block at t and not worked out here, so the check holds for any
      // way of interpolating between the keys. A new texture each time carries nothing over from
      // the last one.
      WriteParam(*ParametersOf(*still), i, 0, ReadParam(block, i, t));
      const std::string differs = FirstDifference(grid, EvaluateAll(*still, 0, grid), EvaluateAll(texture, t, grid));
      if (!differs.empty()) {
        return Failed(ParamText(block, i) + " keyed at 0 and " + std::to_string(KEY_TIME) + ", at time " +
                      std::to_string(t) + " (value " + ValueText(ReadParam(block, i, t)) + "), " + differs);
      }
    }
    return Passed();
  });
}

std::string IntervalText(Interval v) {
  return v.Empty() ? "an empty interval" : "[" + std::to_string(v.Start()) + ", " + std::to_string(v.End()) + "]";
}

// The interval a texture reports at a time holds that time, animated or not.
CheckResult Validity(const CheckInput& input) {
  return EachBlock(input, [&input](const TextureClass&, TextureMap& texture, IParamBlock& block) {
    CheckRandom random(input.seed);
    // The first round looks at constant parameters, the second at the same texture with parameter
    // 0 keyed.
    for (int keyed = 0; keyed < 2; ++keyed) {
      if (keyed && block.NumParams() > 0) {
        WriteKey(block, 0, 0, ReadParam(block, 0, 0));
        WriteKey(block, 0, KEY_TIME, Changed(ReadParam(block, 0, 0)));
      }
      // Besides the keys and the middle, this takes a time before the first key and a random one
      // far from both.
      for (TimeTick t : {0, KEY_TIME / 2, KEY_TIME, -KEY_TIME, static_cast<TimeTick>(random.Between(-1e6, 1e6))}) {
        PluginCall call("ValidityAt or UpdateCache");
        const Interval at = texture.ValidityAt(t);
        // Set back to FOREVER for each time. If it were carried over, a [0, 0] left by the call at
        // time 0 could still be there at 800, which it does not hold.
        Interval valid = FOREVER;
        texture.UpdateCache(t, valid);
        for (const Interval v : {at, valid}) {
          if (!v.InInterval(t)) {
            // ValidityAt's interval is tried first, so when both are equal and wrong it is rightly
            // the one named.
            return Failed(std::string(keyed ? "animated" : "not animated") + ", at time " + std::to_string(t) +
                          ": expected an interval holding " + std::to_string(t) + " from " +
                          (v == at ? "ValidityAt" : "UpdateCache") + "; came " + IntervalText(v));
          }
        }
      }
    }
    return Passed();
  });
}

// Values no panel would give: the texture takes them without crashing or hanging, and gives
// what it gave before once its value is back.
CheckResult OutOfRange(const CheckInput& input) {
  return EachBlock(input, [&input](const TextureClass&, TextureMap& texture, IParamBlock& block) {
    const std::vector<ShadingContext> grid = SeededGrid(input, GRID);
    const std::vector<Sample> before = EvaluateAll(texture, 0, grid);
    for (int i = 0; i < block.NumParams(); ++i) {
      const ParamValue old = ReadParam(block, i, 0);
      // Covers values that are not finite, finite ones so large that squaring them overflows a
      // float, and ones just outside a color channel's [0, 1].
      for (float bad : {NOT_A_NUMBER, INF, -INF, 1e30f, -1e30f, -1.0f, 2.0f}) {
        ParamValue value = old;
        value.number = bad;
        // Only red goes bad. Number and color are both filled, and WriteParam takes the one that
        // fits the type.
        value.color = Color(bad, old.color.g, old.color.b);
        WriteParam(block, i, 0, value);
        // The samples are dropped, since nothing is asked of them but that the call returns. It
        // also gives the texture the chance to store something derived from the bad value, which
        // the comparison below would show.
        EvaluateAll(texture, 0, grid);
      }
      // Restoring each parameter before the next lets one baseline serve them all, and ties a
      // difference to the parameter just tested.
      WriteParam(block, i, 0, old);
      const std::string differs = FirstDifference(grid, before, EvaluateAll(texture, 0, grid));
      if (!differs.empty()) return Failed(ParamText(block, i) + " given values out of range and then its own again, " + differs);
    }
    return Passed();
  });
}

// A value a user may well give: the ends of a color's channels, zero, one, small and larger
// numbers of either sign.
ParamValue RandomValue(CheckRandom& random, int type) {
  const auto pick = [&random](std::initializer_list<double> edges, double low, double high) {
    // One draw more than there are edges stands for the range. For a channel with edges 0 and 1, k
    // is 0, 1 or 2: the first two give an edge, 2 gives a number between low and high.
    const std::size_t k = random.Below(edges.size() + 1);
    return static_cast<float>(k < edges.size() ? edges.begin()[k] : random.Between(low, high));
  };
  ParamValue value;
  value.type = type;
  value.color = Color(pick({0, 1}, 0, 1), pick({0, 1}, 0, 1), pick({0, 1}, 0, 1));
  value.number = pick({0, 1, -1, 0.5, 100}, -10, 10);
  return value;
}

// A texture evaluated after each of many changes gives at the end what one given the same
// changes and evaluated once gives: its output depends on its values, not on their history.
CheckResult Fuzz(const CheckInput& input) {
  return EachBlock(input, [&input](const TextureClass& c, TextureMap& texture, IParamBlock& block) {
    if (block.NumParams() == 0) return Skipped("the texture has no parameter to change");
    CheckRandom random(input.seed);
    const std::vector<ShadingContext> grid = ContextGrid(random, 8);
    // This texture takes every change but is not evaluated until the end, so it has no stale
    // intermediate result to carry.
    OwnedTexture once = c.New();
    IParamBlock& onceBlock = *ParametersOf(*once);
    for (int n = 1; n <= FUZZ_CHANGES; ++n) {
      const int i = static_cast<int>(random.Below(static_cast<std::size_t>(block.NumParams())));
      const ParamValue value = RandomValue(random, block.ParamType(i));
      // Whole frames from 0 to 19.
      const TimeTick t = static_cast<TimeTick>(random.Below(20)) * TICKS_PER_FRAME;
      const bool key = random.Below(4) == 0;
      // All draws are made before this loop, so both blocks get the same value, time and kind of
      // change, in the same order.
      for (IParamBlock* b : {&block, &onceBlock}) {
        if (key) {
          WriteKey(*b, i, t, value);
        } else {
          WriteParam(*b, i, t, value);
        }
      }
      // Only the first texture is evaluated along the way, at the time just edited. Anything it
      // keeps from one evaluation and fails to renew shows up in the comparison at the end.
      EvaluateAll(texture, t, grid);
    }
    // The first frame, one in the middle and the last that a change can land on.
    for (TimeTick t : {0, 10 * TICKS_PER_FRAME, 19 * TICKS_PER_FRAME}) {
      const std::string d = FirstDifference(grid, EvaluateAll(*once, t, grid), EvaluateAll(texture, t, grid));
      if (!d.empty()) {
        return Failed("after " + std::to_string(FUZZ_CHANGES) + " changes, evaluated after each, against a texture given them and evaluated once, at time " +
                      std::to_string(t) + " " + d);
      }
    }
    return Passed();
  });
}

// Renderer threads evaluate while the user edits: until the texture is brought up to date
// again, they get what they got before the edits began.
CheckResult Threads(const CheckInput& input) {
  return EachBlock(input, [&input](const TextureClass&, TextureMap& texture, IParamBlock& block) {
    if (block.NumParams() == 0) return Skipped("the texture has no parameter to change");
    CheckRandom random(input.seed);
    const std::vector<ShadingContext> grid = ContextGrid(random, GRID);
    const std::vector<Sample> before = EvaluateAll(texture, 0, grid);
    std::atomic<bool> writing{true};
    std::atomic<int> bad{-1};
    // One slot for each reader, sized before the threads start: no two write the same slot, and
    // the vector never moves under them.
    std::vector<Sample> badSample(READERS);
    std::vector<std::thread> readers;
    for (int r = 0; r < READERS; ++r) {
      readers.emplace_back([&, r] {
        // The flag is tested after the pass, so a reader that starts after the last write still
        // compares the whole grid once.
        do {
          for (std::size_t k = 0; k < grid.size(); ++k) {
            // The readers only call Evaluate. EvaluateAll, which is given a time, is not called
            // again after the baseline, so the edits have to stay unseen.
            const Sample s = Evaluate(texture, grid[k]);
            if (SameBits(s, before[k])) continue;
            badSample[static_cast<std::size_t>(r)] = s;
            int none = -1;
            // Reader and context are packed into one number: reader 2 at context 5 gives 2 * 64 +
            // 5 = 133, taken apart below as 133 / 64 = 2 and 133 % 64 = 5. The exchange succeeds
            // only while bad is still -1, so the first report stays. A failed exchange overwrites
            // none, which is why it is local to the attempt.
            bad.compare_exchange_strong(none, r * GRID + static_cast<int>(k));
            return;
          }
        } while (writing.load());
      });
    }
    for (int n = 0; n < WRITES; ++n) {
      const int i = static_cast<int>(random.Below(static_cast<std::size_t>(block.NumParams())));
      // Only this thread draws from the generator, so the edits follow the seed however the
      // readers are scheduled.
      WriteParam(block, i, 0, RandomValue(random, block.ParamType(i)));
    }
    // Has to come before the joins: a reader that finds no difference loops until it sees this.
    writing = false;
    for (std::thread& t : readers) t.join();
    // With all readers joined, bad and badSample can no longer change and are read without a lock.
    if (bad.load() < 0) return Passed();
    const int r = bad.load() / GRID, k = bad.load() % GRID;
    return Failed("while another thread changed parameters, at " + ContextText(grid[static_cast<std::size_t>(k)]) +
                  ": expected " + SampleText(before[static_cast<std::size_t>(k)]) + " as before; came " +
                  SampleText(badSample[static_cast<std::size_t>(r)]));
  });
}
}  // namespace

std::vector<Check> ParameterChecks() {
  return {
      {"parameters.enumerate", "every parameter has a type, a name, a dimension and a default in its range", 2, 10, Enumerate},
      {"parameters.index_bounds", "no sub-animatable or reference for an index out of range", 3, 10, IndexBounds},
      {"parameters.roundtrip", "each parameter reads back what was set, and the output shows it", 3, 10, RoundTrip},
      {"parameters.keys", "a keyed parameter gives at each time what its value there gives as a constant", 4, 10, Keys},
      {"parameters.validity", "the validity interval reported for a time holds that time", 4, 10, Validity},
      {"parameters.out_of_range", "not-a-number, infinite and out-of-range values neither crash nor hang", 5, 10, OutOfRange},
      {"parameters.fuzz", "200 seeded changes, evaluated after each, end where they end evaluated once", 6, 10, Fuzz},
      {"parameters.threads", "8 threads evaluate while another changes parameters: the output holds until the next update", 7, 10, Threads},
  };
}

}  // namespace lumatide_host
