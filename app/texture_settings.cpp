#include "app/texture_settings.h"

#include <cctype>
#include <limits>

#include "app/commands.h"
#include "app/number_text.h"
#include "app/plugin_location.h"

namespace {
// Names compare without regard to case, spaces or dashes: "UX Phase", "ux-phase", "UXPhase".
std::string Folded(const std::string& name) {
  std::string folded;
  for (char c : name) {
    if (c != ' ' && c != '-') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

}  // namespace

bool ParseTime(const std::string& text, TimeTick& out) {
  std::int64_t n = 0;
  if (!ParseInteger(text, std::numeric_limits<TimeTick>::min(),
                    std::numeric_limits<TimeTick>::max(), n)) {
    return false;
  }
  out = static_cast<TimeTick>(n);
  return true;
}

TextureSettings::TextureSettings(bool takesTime)
    : takesTime(takesTime), pluginPath(DefaultPluginPath()) {}

void TextureSettings::Register(OptionParser& parser) {
  parser.Value("--plugin", [this](const std::string& v, std::string&) {
    pluginPath = v;
    return true;
  });
  if (takesTime) {
    parser.Value("--time", [this](const std::string& v, std::string& error) {
      if (ParseTime(v, time)) return true;
      error = "'" + v + "' is not a time in ticks (a whole number)";
      return false;
    });
  }
  parser.Value("--scene", [this](const std::string& v, std::string&) {
    scenePath = v;
    return true;
  });
  parser.Value("--map", [this](const std::string& v, std::string& error) {
    const auto equals = v.find('=');
    const std::string slot = Folded(v.substr(0, equals));
    const std::string kind = equals == std::string::npos ? "" : Folded(v.substr(equals + 1));
    const int i = slot == "high" ? 0 : slot == "low" ? 1 : -1;
    if (i < 0 || (kind != "checker" && kind != "solid" && kind != "lumatide" && kind != "none")) {
      error = "'" + v + "' is not SLOT=KIND with SLOT high or low and KIND checker, solid, " +
              "lumatide or none";
      return false;
    }
    mapKind[i] = kind;
    return true;
  });
  parser.Value("--set", [this](const std::string& v, std::string& error) {
    const auto equals = v.find('=');
    if (equals == std::string::npos || equals == 0) {
      error = "'" + v + "' is not NAME=VALUE";
      return false;
    }
    Assignment a;
    a.name = v.substr(0, equals);
    if (!ParseValue(v.substr(equals + 1), a, error)) return false;
    assignments.push_back(a);
    return true;
  });
  parser.Value("--key", [this](const std::string& v, std::string& error) {
    const auto equals = v.find('=');
    const auto at = v.rfind('@', equals);
    if (equals == std::string::npos || at == std::string::npos || at == 0) {
      error = "'" + v + "' is not NAME@TIME=VALUE";
      return false;
    }
    Assignment a;
    a.name = v.substr(0, at);
    a.isKey = true;
    const std::string when = v.substr(at + 1, equals - at - 1);
    if (!ParseTime(when, a.time)) {
      error = "'" + when + "' in '" + v + "' is not a time in ticks (a whole number)";
      return false;
    }
    if (!ParseValue(v.substr(equals + 1), a, error)) return false;
    assignments.push_back(a);
    return true;
  });
}

bool TextureSettings::ParseValue(const std::string& text, Assignment& a, std::string& error) {
  Color c;
  if (ParseFloat(text, a.values[0])) {
    a.count = 1;
  } else if (ParseColor(text, c)) {
    a.count = 3;
    a.values[0] = c.r, a.values[1] = c.g, a.values[2] = c.b;
  } else {
    error = "'" + text + "' for " + a.name + " is neither a number nor a color R,G,B";
    return false;
  }
  return true;
}

std::string TextureSettings::Help() const {
  std::string help =
      "  --set NAME=VALUE      set a parameter (repeatable). NAME is a parameter's name as\n"
      "                        'lumatide-host info' lists it, without regard to case, spaces\n"
      "                        or dashes (ux-phase, UXPhase, \"UX Phase\"); high and low name\n"
      "                        the two colors (OFF and ON). A color is R,G,B, e.g.\n"
      "                        high=0.1,0.5,0.9. The value holds at time 0: a constant, or\n"
      "                        the key at time 0 when the parameter also has --key keys.\n"
      "  --key NAME@TIME=VALUE add an animation key at TIME ticks (repeatable); between keys\n"
      "                        values are interpolated linearly, before the first and after\n"
      "                        the last they hold still.\n";
  if (takesTime) {
    help +=
        "  --time T              the time to render, in ticks (default 0); 160 ticks make a\n"
        "                        frame, at 30 frames a second.\n";
  }
  help +=
      "  --map SLOT=KIND       give sub-map SLOT (high or low) a new map of KIND: checker (two\n"
      "                        colors in squares, 2 x 2 per tile), solid (one color) or\n"
      "                        lumatide (another texture of the plug-in), each with its\n"
      "                        defaults; none removes the slot's map\n"
      "  --scene FILE          start from the texture saved in FILE by 'lumatide-host scene\n"
      "                        save' instead of a new one; --set, --key and --map then change\n"
      "                        the loaded texture\n";
  help += "  --plugin PATH         the plug-in library (default: the lumatide.DLT beside this\n"
          "                        program)\n";
  return help;
}

int TextureSettings::FindParameter(IParamBlock& block, const std::string& name) {
  const std::string wanted = Folded(name);
  // The two colors go by the names users know them by as well as by their reported names:
  // parameters 0 and 1 are the inputs High and Low, as sub-maps 0 and 1 are.
  const int alias = wanted == "high" ? 0 : wanted == "low" ? 1 : -1;
  if (alias >= 0 && alias < block.NumParams()) return alias;
  for (int i = 0; i < block.NumParams(); ++i) {
    if (Folded(block.ParameterName(i).str()) == wanted) return i;
  }
  return -1;
}

bool TextureSettings::Apply(IParamBlock& block, std::string& error) const {
  struct Resolved {
    const Assignment* a;
    int index;
  };
  std::vector<Resolved> resolved;
  for (const Assignment& a : assignments) {
    const int i = FindParameter(block, a.name);
    if (i < 0) {
      error = "unknown parameter '" + a.name + "' (see 'lumatide-host info')";
      return false;
    }
    const bool color = block.ParamType(i) == TYPE_COLOR;
    if (color != (a.count == 3)) {
      error = "parameter '" + a.name + "' takes " + (color ? "a color R,G,B" : "a number");
      return false;
    }
    resolved.push_back({&a, i});
  }
  // A --set and a key at time 0 would both claim the value at 0.
  for (const Resolved& s : resolved) {
    for (const Resolved& k : resolved) {
      if (!s.a->isKey && k.a->isKey && k.index == s.index && k.a->time == 0) {
        error = "parameter '" + s.a->name + "' is given by --set and by a --key at time 0";
        return false;
      }
    }
  }
  for (bool keys : {true, false}) {
    for (const Resolved& r : resolved) {
      if (r.a->isKey != keys) continue;
      const float* v = r.a->values;
      Color c(v[0], v[1], v[2]);
      if (keys && r.a->count == 3) block.SetKey(r.index, r.a->time, c);
      if (keys && r.a->count == 1) block.SetKey(r.index, r.a->time, v[0]);
      if (!keys && r.a->count == 3) block.SetValue(r.index, 0, c);
      if (!keys && r.a->count == 1) block.SetValue(r.index, 0, v[0]);
    }
  }
  return true;
}

int TextureSettings::MakeTexture(PluginTexture& texture, std::string& error) const {
  const bool loaded = scenePath.empty() ? texture.Load(pluginPath, error)
                                        : texture.LoadScene(pluginPath, scenePath, error);
  if (!loaded) return EXIT_RUNTIME;
  IParamBlock* block = texture.Parameters();
  if (!block) {
    error = (scenePath.empty() ? pluginPath : scenePath) + ": the texture has no parameter block";
    return EXIT_RUNTIME;
  }
  if (!Apply(*block, error)) return EXIT_USAGE;
  for (int i = 0; i < 2; ++i) {
    if (mapKind[i].empty()) continue;
    if (texture.Map().SubMapCount() <= i) {
      error = "the texture has no sub-map slot " + std::to_string(i);
      return EXIT_USAGE;
    }
    TextureMap* map = nullptr;
    if (mapKind[i] != "none" && !(map = texture.CreateMap(mapKind[i]))) {
      error = "no " + mapKind[i] + " map could be made";
      return EXIT_RUNTIME;
    }
    texture.Map().SetSubMap(i, map);
  }
  return 0;
}
