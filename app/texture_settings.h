#pragma once
// The options of every command that makes a texture: which plug-in, at what time, a scene
// file to start from, the user's parameter values and animation keys, and sub-maps; and how
// those reach the texture.
#include <string>
#include <vector>

#include "app/option_parser.h"
#include "app/plugin_texture.h"
#include "host/paramblock.h"

class TextureSettings {
 public:
  // takesTime: whether the command offers --time (animate takes its times from its frames).
  explicit TextureSettings(bool takesTime);

  void Register(OptionParser& parser);
  // The help lines of the options Register adds.
  std::string Help() const;

  const std::string& PluginPath() const { return pluginPath; }
  TimeTick Time() const { return time; }

  // Loads the plug-in, creates its texture (or loads it from the --scene file) and applies the
  // settings to it, then the --map sub-maps. Gives 0, or an exit status with a one-line error:
  // EXIT_RUNTIME when the plug-in or the scene gives no texture, EXIT_USAGE for a setting the
  // texture does not take.
  int MakeTexture(PluginTexture& texture, std::string& error) const;

  // Stores the keys, then the --set values at time 0, into block, as an edit in the panel at
  // time 0 would: a constant, or the key at 0 of a parameter with keys. False, with a one-line
  // error, for a parameter name the block does not report or a value of the wrong kind.
  bool Apply(IParamBlock& block, std::string& error) const;

 private:
  struct Assignment {
    std::string name;  // as the user wrote it
    TimeTick time = 0;
    bool isKey = false;
    int count = 0;  // 1: a number, 3: a color
    float values[3] = {0.0f, 0.0f, 0.0f};
  };
  static bool ParseValue(const std::string& text, Assignment& a, std::string& error);
  static int FindParameter(IParamBlock& block, const std::string& name);

  bool takesTime;
  std::string pluginPath;
  std::string scenePath;  // empty: a new texture
  std::string mapKind[2];  // per sub-map slot: empty to leave it, else a kind or "none"
  TimeTick time = 0;
  std::vector<Assignment> assignments;
};

// Whether text is a time in ticks, the host's signed 32-bit time.
bool ParseTime(const std::string& text, TimeTick& out);
