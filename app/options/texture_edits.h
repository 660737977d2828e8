#pragma once
// What the texture options ask of the texture: parameter values and keys (--set, --key) and
// sub-maps (--map), as parsed, before the plug-in is loaded.
#include <cstdint>
#include <string>

#include "app/cli/time_text.h"
#include "host/values.h"

namespace lumatide_host {

struct ParameterEdit {
  std::string name;  // as the user wrote it
  bool isKey = false;
  TimeSpec when;      // the key's time as written; --set stores at 0
  std::string whenText;
  int count = 0;      // 1: a number, 3: a color
  float values[3] = {0.0f, 0.0f, 0.0f};
  std::string text;  // the value as written, for errors
};

struct MapEdit {
  int slot = 0;      // 0 High, 1 Low
  std::string kind;  // checker, solid, lumatide, or none to remove the slot's map
};

struct FrameRange {
  int first = 0, last = 0;
  // In 64 bits: the whole range of int holds one frame more than int can count.
  std::int64_t Count() const { return std::int64_t{last} - first + 1; }
};

}  // namespace lumatide_host
