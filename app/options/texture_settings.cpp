/*
 * Carries the texture options from the command line into a loaded texture's parameter blocks.
 * Define binds the options, and MakeTexture does the rest in a fixed order: check the times, load
 * the texture, store the user's values, fit the waves for --seamless, then place the sub-maps.
 * Values reach a parameter through FindParameter, which matches names loosely over a list of
 * blocks and takes the first match. Apply and MakeSeamless each check everything they were given
 * before they store anything, so what they refuse leaves the parameters unchanged.
 */
#include "app/options/texture_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "app/cli/exit_status.h"
#include "app/options/options.h"
#include "app/loading/plugin_location.h"
#include "app/cli/nearest_name.h"
#include "app/cli/value_rule.h"
#include "app/loading/parameter_values.h"

namespace lumatide_host {

namespace {
// Names compare without regard to case, spaces or dashes: "UX Phase", "ux-phase", "UXPhase".
std::string Folded(const std::string& name) {
  std::string folded;
  for (char c : name) {
    // The cast to unsigned char matters: tolower is undefined for a negative char, which a byte
    // outside ASCII can be. Other separators, such as an underscore, stay and must match.
    if (c != ' ' && c != '-') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

// "--set: unknown parameter 'ux-iterr' (did you mean UX Iter?); the texture takes High (OFF),
// ...": every name the texture takes, its panel label first.
std::string UnknownParameter(const std::string& option, const std::string& name,
                             const std::vector<IParamBlock*>& blocks) {
  std::vector<std::string> names;
  std::string list;
  for (IParamBlock* block : blocks) {
    for (int i = 0; i < block->NumParams(); ++i) {
      const std::string reported = block->ParameterName(i).str();
      const std::string label = PanelLabel(reported);
      names.push_back(label);
      // The reported name goes in as well, so that a slip in either form of the name finds its
      // parameter.
      if (label != reported) names.push_back(reported);
      list += (list.empty() ? "" : ", ") + label + (label == reported ? "" : " (" + reported + ")");
    }
  }
  // Folded, as the names compare: "ux-iterations" is one slip from "UX Iterations".
  std::vector<std::string> folded;
  // Kept in step with names, index for index, so that a folded match leads back to the spelling to
  // show.
  for (const std::string& n : names) folded.push_back(Folded(n));
  const std::string nearest = NearestName(Folded(name), folded);
  std::string hint;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Stops at the first match: a label comes before its reported name, so the hint prefers what
    // the panel shows. An empty nearest gives no hint.
    if (!nearest.empty() && folded[i] == nearest && hint.empty()) {
      hint = " (" + DidYouMean(names[i]) + ")";
    }
  }
  return option + ": unknown parameter '" + name + "'" + hint + "; the texture takes " + list;
}

}  // namespace

void TextureSettings::Define(CLI::App& app) {
  Bind(app, options::PLUGIN, pluginPath);
  Bind(app, options::SCENE, scenePath);
  BindEach(app, options::SET, sets);
  BindEach(app, options::KEY, keys);
  BindEach(app, options::MAP, maps);
  offsetOption = Bind(app, options::OFFSET, offset);
  tilingOption = Bind(app, options::TILING, tiling);
  angleOption = Bind(app, options::ANGLE, angle);
  Bind(app, options::SEAMLESS, seamless);
  // Without these two bindings both pointers stay null, which Check and Time test before they use
  // them.
  if (takesTime) {
    timeOption = Bind(app, options::TIME, time);
    frameOption = Bind(app, options::FRAME, frame);
  }
  Bind(app, options::FPS, fps);
}

// Times are judged here rather than as each option is parsed, because their ticks depend on --fps,
// which may come later on the command line.
std::string TextureSettings::Check() const {
  TimeTick t = 0;
  if (timeOption && timeOption->count() && frameOption->count()) {
    return "--time and --frame both set the time to render: give one";
  }
  if (timeOption && !TicksOf(time, fps, t)) {
    return "--time: " + BeyondTimeLine(Quoted(timeOption->results().back()));
  }
  if (frameOption && !FrameTicks(frame, fps, t)) {
    return "--frame: " + BeyondTimeLine(FrameAtRate(frame, fps));
  }
  // Apply ignores the result of TicksOf when it stores a key, so a key beyond the time line has to
  // be caught here.
  for (const ParameterEdit& k : keys) {
    if (!TicksOf(k.when, fps, t)) {
      return "--key " + k.name + "@" + k.whenText + ": " + BeyondTimeLine(Quoted(k.whenText));
    }
  }
  return "";
}

TimeTick TextureSettings::Time() const {
  TimeTick t = 0;
  if (frameOption && frameOption->count()) {
    FrameTicks(frame, fps, t);
  } else {
    TicksOf(time, fps, t);
  }
  return t;
}

TextureSettings::Found TextureSettings::FindParameter(const std::vector<IParamBlock*>& blocks,
                                                      const std::string& name) {
  // Both sides are folded, and blocks are searched in the order given, so a name that two blocks
  // share goes to the earlier one. No match gives a null block, which callers must test.
  const std::string wanted = Folded(name);
  // By the name the block reports or by the panel's label for it: "OFF" or High.
  for (IParamBlock* block : blocks) {
    for (int i = 0; i < block->NumParams(); ++i) {
      const std::string reported = block->ParameterName(i).str();
      if (Folded(reported) == wanted || Folded(PanelLabel(reported)) == wanted) return {block, i};
    }
  }
  return {};
}

// Only options the user gave become edits, so a scene's own mapping isn't overwritten by defaults.
// The count() tests also protect results().back(), which needs at least one result. One --tiling
// 2,3 becomes two edits, Tiling U = 2 and Tiling V = 3.
std::vector<ParameterEdit> TextureSettings::MappingSets() const {
  std::vector<ParameterEdit> edits;
  const auto add = [&edits](const char* name, float value, const CLI::Option* option) {
    ParameterEdit e;
    e.name = name;
    e.count = 1;
    e.values[0] = value;
    e.text = option->results().back();
    edits.push_back(e);
  };
  if (offsetOption && offsetOption->count()) {
    add("Offset U", offset.x, offsetOption);
    add("Offset V", offset.y, offsetOption);
  }
  if (tilingOption && tilingOption->count()) {
    add("Tiling U", tiling.x, tilingOption);
    add("Tiling V", tiling.y, tilingOption);
  }
  if (angleOption && angleOption->count()) add("Angle", angle, angleOption);
  return edits;
}

// Resolves and checks every edit, then looks for clashes, then stores. A new check belongs before
// the storing loop, or a refusal could leave the texture half changed.
bool TextureSettings::Apply(const std::vector<IParamBlock*>& blocks, const IParamBlock* mappingBlock,
                            std::string& error) const {
  struct Resolved {
    const ParameterEdit* edit;
    Found at;
  };
  // Resolved keeps pointers to the edits, so this list has to outlive it and must not grow after
  // the loop begins.
  const std::vector<ParameterEdit> mapping = MappingSets();
  std::vector<Resolved> resolved;
  // This order is also the storing order: where --set Tiling U and --tiling are both given,
  // --tiling is stored last and wins.
  for (const std::vector<ParameterEdit>* edits : {&keys, &sets, &mapping}) {
    for (const ParameterEdit& e : *edits) {
      const Found at = FindParameter(blocks, e.name);
      const std::string option = e.isKey ? "--key" : "--set";
      if (!at.block) {
        error = edits == &mapping
                    ? "the texture's coordinate generator has no parameter '" + e.name + "'"
                    : UnknownParameter(option, e.name, blocks);
        return false;
      }
      const bool color = at.block->ParamType(at.index) == TYPE_COLOR;
      // A color parameter needs three numbers and any other needs one; a mismatch either way is
      // refused.
      if (color != (e.count == 3)) {
        error = ValueError(option + " " + e.name,
                           color ? "a color R,G,B or a hex color #RRGGBB" : "a number", e.text);
        return false;
      }
      const standin::MappingLimits limits = standin::MappingLimits::Of(at.index);
      // The limits go by index within the generator's block, so they mean nothing for the
      // texture's own parameters. They are compared with the number as written, before the
      // dimension converts it below.
      if (at.block == mappingBlock && !limits.Holds(e.values[0])) {
        error = ValueError(option + " " + e.name, "a number " + LimitsText(limits), e.text);
        return false;
      }
      resolved.push_back({&e, at});
    }
  }
  // A --set and a key at time 0 would both claim the value at 0.
  for (const Resolved& s : resolved) {
    for (const Resolved& k : resolved) {
      TimeTick t = 0;
      // Compared by block and index, not by name: a --set of High and a --key of OFF name the same
      // parameter and clash. A key at any other time is no clash.
      if (!s.edit->isKey && k.edit->isKey && k.at.block == s.at.block && k.at.index == s.at.index &&
          TicksOf(k.edit->when, fps, t) && t == 0) {
        error = "parameter '" + s.edit->name + "' is given by --set and by a --key at time 0";
        return false;
      }
    }
  }
  // Keys first, so that a --set of an animated parameter becomes its key at time 0.
  for (const Resolved& r : resolved) {
    IParamBlock& block = *r.at.block;
    const float* v = r.edit->values;
    Color c(v[0], v[1], v[2]);
    ParamDimension* dim = r.edit->count == 1 ? block.ParameterDimension(r.at.index) : nullptr;
    // Unconvert turns the number the user sees into the one the block stores; without a dimension
    // the two are the same. Colors have no conversion here.
    const float f = dim ? dim->Unconvert(v[0]) : v[0];
    TimeTick t = 0;
    if (r.edit->isKey) TicksOf(r.edit->when, fps, t);  // in range: MakeTexture checked
    if (r.edit->isKey && r.edit->count == 3) block.SetKey(r.at.index, t, c);
    if (r.edit->isKey && r.edit->count == 1) block.SetKey(r.at.index, t, f);
    if (!r.edit->isKey && r.edit->count == 3) block.SetValue(r.at.index, 0, c);
    if (!r.edit->isKey && r.edit->count == 1) block.SetValue(r.at.index, 0, f);
  }
  return true;
}

// Must run after Apply, since it reads the tiling, angle and iterations that the user's options
// left in the blocks.
bool TextureSettings::MakeSeamless(const std::vector<IParamBlock*>& blocks, std::string& error) {
  constexpr double TWO_PI = 6.283185307179586;
  const auto valueAt0 = [](const Found& at) {
    float f = 0.0f;
    Interval valid = FOREVER;
    at.block->GetValue(at.index, 0, f, valid);
    return f;
  };
  // The picture holds `tiling` mapped units along each axis; a turned mapping holds no whole
  // waves along the picture's sides, and an animated one none that stay whole.
  double tilings[2] = {1.0, 1.0};
  const char* tilingNames[2] = {"Tiling U", "Tiling V"};
  for (const char* name : {"Tiling U", "Tiling V", "Angle"}) {
    const Found at = FindParameter(blocks, name);
    // A parameter that isn't found, as when there is no coordinate generator, leaves its tiling at
    // 1 and counts as not turned.
    if (!at.block) continue;
    if (at.block->NumKeys(at.index) > 0) {
      error = std::string("--seamless: ") + name +
              " is animated, so no wave length fits it at every time";
      return false;
    }
    const float value = valueAt0(at);
    // Only an angle of exactly 0 passes; a full turn is refused too.
    if (name == std::string("Angle") && value != 0.0f) {
      error =
          "--seamless: the mapping is turned (Angle is not 0), so its waves cannot tile the "
          "picture";
      return false;
    }
    for (int axis = 0; axis < 2; ++axis) {
      if (name == std::string(tilingNames[axis])) tilings[axis] = value;
    }
  }
  const char* iterNames[2] = {"UX Iter", "VY Iter"};
  const char* shownNames[2] = {"uxIter", "vyIter"};
  // The iteration that fits a whole number of waves, at least one, into the picture's tiling:
  // one wave spans 2 pi |iter| mapped units, and the picture `tiling` of them.
  const auto fitted = [&](int axis, float iter, double& whole) {
    // With tiling 1 and iter 0.05, one wave spans about 0.314 units, so cycles is about 3.18,
    // whole is 3 and the result is 1 / (2 pi 3), about 0.0531. With iter 1, cycles is about 0.16,
    // which rounds to 0 and is raised to 1, giving about 0.159. Absolute values keep a negative
    // tiling from mattering, and copysign keeps the iteration's own sign.
    const double cycles = std::fabs(tilings[axis]) / (TWO_PI * std::fabs(iter));
    whole = std::max(1.0, std::nearbyint(cycles));
    return static_cast<float>(std::copysign(std::fabs(tilings[axis]) / (TWO_PI * whole), iter));
  };
  Found iters[2];
  // Every value is checked before any changes, so a refusal leaves the texture as it was.
  for (int axis = 0; axis < 2; ++axis) {
    iters[axis] = FindParameter(blocks, iterNames[axis]);
    const Found& at = iters[axis];
    if (!at.block) {
      error = std::string("--seamless: the texture has no parameter '") + iterNames[axis] + "'";
      return false;
    }
    // A parameter without keys still gets one pass, which reads its constant at time 0.
    for (int k = 0; k < std::max(at.block->NumKeys(at.index), 1); ++k) {
      const TimeTick t = at.block->NumKeys(at.index) ? at.block->KeyTime(at.index, k) : 0;
      float iter = 0.0f;
      Interval valid = FOREVER;
      at.block->GetValue(at.index, t, iter, valid);
      // Must come before fitted, which divides by the iteration.
      if (iter == 0.0f) {
        error = std::string("--seamless: ") + iterNames[axis] +
                " is 0, so the picture has no waves to fit";
        return false;
      }
      // A tiling too small for any wave would round the iteration to 0, which paints nothing.
      double whole = 0.0;
      if (fitted(axis, iter, whole) == 0.0f) {
        char tiling[32];
        std::snprintf(tiling, sizeof tiling, "%g", tilings[axis]);
        error = std::string("--seamless: ") + tilingNames[axis] + " is " + tiling +
                ", too small for a wave: " + iterNames[axis] + " would be 0";
        return false;
      }
    }
  }
  for (int axis = 0; axis < 2; ++axis) {
    const Found& at = iters[axis];
    const int keys = at.block->NumKeys(at.index);
    for (int k = 0; k < std::max(keys, 1); ++k) {
      const TimeTick t = keys ? at.block->KeyTime(at.index, k) : 0;
      float iter = 0.0f;
      Interval valid = FOREVER;
      at.block->GetValue(at.index, t, iter, valid);
      double whole = 0.0;
      const float snapped = fitted(axis, iter, whole);
      // An iteration that already fits is neither stored nor reported, so a second run on the
      // result has little or nothing to change.
      if (snapped == iter) continue;
      if (keys) {
        // Stored at the tick of the key just read, so the animation keeps its key times and only
        // the values move.
        at.block->SetKey(at.index, t, snapped);
      } else {
        at.block->SetValue(at.index, 0, snapped);
      }
      const std::string when = keys ? " at tick " + std::to_string(t) : "";
      std::fprintf(stderr, "%s%s %g -> %g (%.0f cycle%s)\n", shownNames[axis], when.c_str(), iter,
                   snapped, whole, whole == 1.0 ? "" : "s");
    }
  }
  return true;
}

int TextureSettings::MakeTexture(PluginTexture& texture, std::string& error) const {
  // Comes before loading, so that a bad time is reported without touching the plug-in, and because
  // Apply relies on the key times being in range.
  if (error = Check(); !error.empty()) return EXIT_USAGE;
  const bool loaded = scenePath.empty() ? texture.Load(pluginPath, error)
                                        : texture.LoadScene(pluginPath, scenePath, error);
  if (!loaded) return EXIT_RUNTIME;
  IParamBlock* block = texture.Parameters();
  if (!block) {
    error = (scenePath.empty() ? texture.Place().path : scenePath) + ": the texture has no parameter block";
    return EXIT_RUNTIME;
  }
  // The texture's own parameters, then its coordinate generator's.
  std::vector<IParamBlock*> blocks = {block};
  IParamBlock* mapping = PluginTexture::MappingOf(texture.Map());
  // The generator's block goes last, so a name that both blocks have means the texture's own
  // parameter.
  if (mapping) blocks.push_back(mapping);
  if (!Apply(blocks, mapping, error)) return EXIT_USAGE;
  if (seamless && !MakeSeamless(blocks, error)) return EXIT_USAGE;
  for (const MapEdit& m : maps) {
    if (texture.Map().SubMapCount() <= m.slot) {
      error = "the texture has no sub-map slot " + std::to_string(m.slot);
      return EXIT_USAGE;
    }
    TextureMap* map = nullptr;
    // For "none" the map stays null, and setting null empties the slot. When --map names a slot
    // twice, the later one stands.
    if (m.kind != "none" && !(map = texture.CreateMap(m.kind))) {
      error = "no " + m.kind + " map could be made";
      return EXIT_RUNTIME;
    }
    texture.Map().SetSubMap(m.slot, map);
  }
  return 0;
}

}  // namespace lumatide_host
