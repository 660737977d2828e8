#pragma once
// The parameters of a block as lumatide-host shows them: each value at time 0 and at each of
// its keys, numbers as their dimension shows them (an angle in degrees) and colors in the
// form --set takes (linear R,G,B), with the sRGB hex color they are closest to.
#include <cstdint>
#include <string>
#include <vector>

#include "host/paramblock.h"

namespace lumatide_host {

struct ParameterValue {
  bool color = false;
  float v[3] = {0.0f, 0.0f, 0.0f};  // one number, or R, G, B
};

struct ParameterRecord {
  struct Key {
    TimeTick time;
    ParameterValue value;
  };
  int index = 0;
  std::string name;
  std::string label;      // the panel's label for it, or the name where the panel has no other
  std::string dimension;  // the dimension's name, or "" for none
  ParameterValue value;   // at time 0
  std::vector<Key> keys;  // in time order
};

std::vector<ParameterRecord> ReadParameters(IParamBlock& block);

// The warning for count of `of` things (pixels, frames) holding samples that are not numbers,
// naming the parameter of the texture's block at t that causes them where one does:
// "262144 of 262144 pixels hold samples that are not numbers: UX Iterations (ux-iter) is 0,
// and the wave divides by it". The cause may lie in a sub-map, and is then not named.
std::string NotNumbersWarning(std::uint64_t count, std::uint64_t of, const char* things,
                              IParamBlock* block, TimeTick t);

// A parameter as info and scene info list it: the panel's label, then in brackets the name the
// block reports where it is another ("High (OFF)", "UX Phase"). Both work with --set.
std::string ShownName(const ParameterRecord& record);

// The label the panel shows for a parameter the block reports as name ("OFF" is High, "UX
// Iter" is "UX Iterations"), or name itself where the panel uses no other.
std::string PanelLabel(const std::string& name);

// The shortest text that reads back as the same 32-bit float: 0.8, not 0.800000011920929.
std::string NumberText(float f);
// "#RRGGBB" of the sRGB color nearest to a linear one; "" when a channel is outside [0, 1],
// which no hex color can hold.
std::string HexOf(const ParameterValue& color);
// "1.5", or "0.8,0.2,0.7 #E77CDA" for a color (its hex left out when it has none).
std::string ValueText(const ParameterValue& value);
// "frame 30 (4800 ticks)", with a fraction of a frame where the time falls between frames.
std::string TimeText(TimeTick t);
// A time in frames: 4800 ticks are 30, 80 ticks 0.5.
double FrameOf(TimeTick t);

}  // namespace lumatide_host
