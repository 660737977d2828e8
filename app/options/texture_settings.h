#pragma once
// The options of every command that makes a texture: which plug-in, at what time, a scene
// file to start from, the user's parameter values and animation keys, and sub-maps; and how
// those reach the texture.
#include <CLI/CLI.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/loading/plugin_texture.h"
#include "app/options/texture_edits.h"
#include "host/paramblock.h"
#include "host/values.h"

namespace lumatide_host {

class TextureSettings {
 public:
  // takesTime: whether the command offers --time (animate takes its times from its frames).
  explicit TextureSettings(bool takesTime) : takesTime(takesTime) {}

  // Adds the texture options to a command.
  void Define(CLI::App& app);

  // --time and --frame together, or a time beyond the time line, as a one-line usage error;
  // "" when the times are good.
  std::string Check() const;

  const std::string& PluginPath() const { return pluginPath; }
  // The time to render, from --time or --frame (0 when neither is given or Check fails).
  TimeTick Time() const;
  int FramesPerSecond() const { return fps; }
  const std::string& ScenePath() const { return scenePath; }
  // The scene to start from, where a command takes it otherwise than by --scene.
  void UseScene(std::string path) { scenePath = std::move(path); }
  const std::vector<ParameterEdit>& Sets() const { return sets; }
  const std::vector<ParameterEdit>& Keys() const { return keys; }
  const std::vector<MapEdit>& Maps() const { return maps; }

  // Loads the plug-in, creates its texture (or loads it from the --scene file) and applies the
  // settings to it, then the --map sub-maps. Gives 0, or an exit status with a one-line error:
  // EXIT_RUNTIME when the plug-in or the scene gives no texture, EXIT_USAGE for a setting the
  // texture does not take.
  int MakeTexture(PluginTexture& texture, std::string& error) const;

  // Stores the keys, then the --set values and the mapping (--offset, --tiling, --angle) at
  // time 0, each into the first of blocks that reports its name, as an edit in the panel at
  // time 0 would: a constant, or the key at 0 of a parameter with keys. A float parameter's
  // value is given as its dimension shows it (an angle in degrees). mapping: the coordinate
  // generator's block among them, whose values keep to its limits. False, with a one-line
  // error, for a name no block reports, a value of the wrong kind or one beyond the limits.
  bool Apply(const std::vector<IParamBlock*>& blocks, const IParamBlock* mapping,
             std::string& error) const;

 private:
  struct Found {
    IParamBlock* block = nullptr;
    int index = -1;
  };
  static Found FindParameter(const std::vector<IParamBlock*>& blocks, const std::string& name);
  // The edits of --offset, --tiling and --angle, as --set edits.
  std::vector<ParameterEdit> MappingSets() const;
  // --seamless: snaps UX Iter and VY Iter (each key, or the constant) to the nearest
  // tiling / (2 pi k) for a whole k >= 1, saying on stderr what it changed. False, with a
  // one-line error, when the mapping is turned or animated, or an iteration is 0.
  static bool MakeSeamless(const std::vector<IParamBlock*>& blocks, std::string& error);

  bool takesTime;
  std::string pluginPath;
  std::string scenePath;  // empty: a new texture
  TimeSpec time;
  int frame = 0, fps = 0;
  const CLI::Option* timeOption = nullptr;
  const CLI::Option* frameOption = nullptr;
  std::vector<ParameterEdit> sets, keys;
  std::vector<MapEdit> maps;
  Vector2 offset, tiling;
  float angle = 0.0f;
  bool seamless = false;
  const CLI::Option* offsetOption = nullptr;
  const CLI::Option* tilingOption = nullptr;
  const CLI::Option* angleOption = nullptr;
};

}  // namespace lumatide_host
