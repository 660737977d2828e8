/*
 * Turns the texture options into a finished texture. Define binds them to members; MakeTexture
 * runs Check, loads the plug-in or scene, has Apply write the keys and values, and fills the
 * sub-map slots. Time gives the tick to render at. Apply and Time ignore whether their time
 * conversions succeed, so Check must have passed before either is used.
 */
#include "app/texture_settings.h"

#include <cctype>

#include "app/exit_status.h"
#include "app/options.h"
#include "app/plugin_location.h"
#include "app/value_rule.h"

namespace {
// Names compare without regard to case, spaces or dashes: "UX Phase", "ux-phase", "UXPhase".
std::string Folded(const std::string& name) {
  std::string folded;
  for (char c : name) {
    // The cast matters because tolower is undefined for negative values, which a plain char above
    // 127 can have. Underscores are kept, so "ux_phase" does not match "UX Phase".
    if (c != ' ' && c != '-') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

}  // namespace

void TextureSettings::Define(CLI::App& app) {
  Bind(app, options::PLUGIN, pluginPath);
  Bind(app, options::SCENE, scenePath);
  BindEach(app, options::SET, sets);
  BindEach(app, options::KEY, keys);
  BindEach(app, options::MAP, maps);
  if (takesTime) {
    timeOption = Bind(app, options::TIME, time);
    frameOption = Bind(app, options::FRAME, frame);
  }
  Bind(app, options::FPS, fps);
}

std::string TextureSettings::Check() const {
  TimeTick t = 0;
  // Both option pointers are set together in Define or not at all, so testing timeOption covers
  // frameOption too.
  if (timeOption && timeOption->count() && frameOption->count()) {
    return "--time and --frame both set the time to render: give one";
  }
  // The ticks are thrown away here; only whether the time fits is asked.
  if (timeOption && !TicksOf(time, fps, t)) {
    return "--time: " + BeyondTimeLine(Quoted(timeOption->results().back()));
  }
  if (frameOption && !FrameTicks(frame, fps, t)) {
    return "--frame: " + BeyondTimeLine(FrameAtRate(frame, fps));
  }
  // A key's ticks depend on the frame rate, so they are checked here, where fps has its final
  // value.
  for (const ParameterEdit& k : keys) {
    if (!TicksOf(k.when, fps, t)) {
      return "--key " + k.name + "@" + k.whenText + ": " + BeyondTimeLine(Quoted(k.whenText));
    }
  }
  return "";
}

TimeTick TextureSettings::Time() const {
  TimeTick t = 0;
  // Without --frame the time member decides, which also serves when neither option was given or
  // defined.
  if (frameOption && frameOption->count()) {
    FrameTicks(frame, fps, t);
  } else {
    TicksOf(time, fps, t);
  }
  return t;
}

int TextureSettings::FindParameter(IParamBlock& block, const std::string& name) {
  const std::string wanted = Folded(name);
  // The two colors go by the names users know them by as well as by their reported names:
  // parameters 0 and 1 are the inputs High and Low, as sub-maps 0 and 1 are.
  const int alias = wanted == "high" ? 0 : wanted == "low" ? 1 : -1;
  // The alias wins over any reported name. It is skipped when the block has too few parameters,
  // and the search by name then decides.
  if (alias >= 0 && alias < block.NumParams()) return alias;
  for (int i = 0; i < block.NumParams(); ++i) {
    if (Folded(block.ParameterName(i).str()) == wanted) return i;
  }
  return -1;
}

// Works in three passes: resolve every name and check its kind, refuse clashes, then write.
// Nothing is written until all edits have passed, so an error leaves the block untouched.
bool TextureSettings::Apply(IParamBlock& block, std::string& error) const {
  struct Resolved {
    const ParameterEdit* edit;
    int index;
  };
  std::vector<Resolved> resolved;
  // The list's order, keys then sets, is the order in which the last loop writes.
  for (const std::vector<ParameterEdit>* edits : {&keys, &sets}) {
    for (const ParameterEdit& e : *edits) {
      const int i = FindParameter(block, e.name);
      const std::string option = e.isKey ? "--key" : "--set";
      if (i < 0) {
        error = option + ": unknown parameter '" + e.name + "' (see 'lumatide-host info')";
        return false;
      }
      const bool color = block.ParamType(i) == TYPE_COLOR;
      // Three values mean a color. A single number for a color parameter and three for a number
      // parameter are both refused.
      if (color != (e.count == 3)) {
        error = ValueError(option + " " + e.name,
                           color ? "a color R,G,B or a hex color #RRGGBB" : "a number", e.text);
        return false;
      }
      resolved.push_back({&e, i});
    }
  }
  // A --set and a key at time 0 would both claim the value at 0.
  for (const Resolved& s : resolved) {
    // Edits are matched by index, not by spelling, so --set High and a key at 0 under that
    // parameter's reported name still clash. A key at any other tick passes.
    for (const Resolved& k : resolved) {
      TimeTick t = 0;
      if (!s.edit->isKey && k.edit->isKey && k.index == s.index &&
          TicksOf(k.edit->when, fps, t) && t == 0) {
        error = "parameter '" + s.edit->name + "' is given by --set and by a --key at time 0";
        return false;
      }
    }
  }
  // Keys first, so that a --set of an animated parameter becomes its key at time 0.
  for (const Resolved& r : resolved) {
    const float* v = r.edit->values;
    // Built for number edits as well, but used only when count is 3.
    Color c(v[0], v[1], v[2]);
    TimeTick t = 0;
    if (r.edit->isKey) TicksOf(r.edit->when, fps, t);  // in range: MakeTexture checked
    if (r.edit->isKey && r.edit->count == 3) block.SetKey(r.index, t, c);
    if (r.edit->isKey && r.edit->count == 1) block.SetKey(r.index, t, v[0]);
    if (!r.edit->isKey && r.edit->count == 3) block.SetValue(r.index, 0, c);
    if (!r.edit->isKey && r.edit->count == 1) block.SetValue(r.index, 0, v[0]);
  }
  return true;
}

int TextureSettings::MakeTexture(PluginTexture& texture, std::string& error) const {
  // Check's text goes straight into error, so going on also means that error has been cleared.
  if (error = Check(); !error.empty()) return EXIT_USAGE;
  const bool loaded = scenePath.empty() ? texture.Load(pluginPath, error)
                                        : texture.LoadScene(pluginPath, scenePath, error);
  if (!loaded) return EXIT_RUNTIME;
  IParamBlock* block = texture.Parameters();
  if (!block) {
    error = (scenePath.empty() ? texture.Place().path : scenePath) + ": the texture has no parameter block";
    return EXIT_RUNTIME;
  }
  if (!Apply(*block, error)) return EXIT_USAGE;
  for (const MapEdit& m : maps) {
    // Slots count from 0: with two sub-maps, slot 1 passes and slot 2 is refused.
    if (texture.Map().SubMapCount() <= m.slot) {
      error = "the texture has no sub-map slot " + std::to_string(m.slot);
      return EXIT_USAGE;
    }
    TextureMap* map = nullptr;
    // The kind "none" skips CreateMap and leaves map null, and that null is what SetSubMap
    // receives.
    if (m.kind != "none" && !(map = texture.CreateMap(m.kind))) {
      error = "no " + m.kind + " map could be made";
      return EXIT_RUNTIME;
    }
    texture.Map().SetSubMap(m.slot, map);
  }
  return 0;
}
