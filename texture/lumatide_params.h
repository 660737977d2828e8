#pragma once
// The texture's six parameters: index, name, type and default, defined once for the texture,
// the host application and the tests.
#include <array>
#include <cstdint>

#include "host/paramblock.h"

enum LumatideParam : int {
  PARAM_HIGH = 0,
  PARAM_LOW = 1,
  PARAM_UX_PHASE = 2,
  PARAM_UX_ITER = 3,
  PARAM_VY_PHASE = 4,
  PARAM_VY_ITER = 5,
};

constexpr int PARAM_COUNT = 6;
constexpr std::uint32_t PARAM_BLOCK_VERSION = 11;

struct LumatideParamInfo {
  const char* name;  // the name the texture reports
  int type;          // TYPE_COLOR or TYPE_FLOAT
  Color defaultColor;
  float defaultValue;
};

inline constexpr std::array<LumatideParamInfo, PARAM_COUNT> LUMATIDE_PARAMS = {{
    {"OFF", TYPE_COLOR, Color(0.8f, 0.2f, 0.7f), 0.0f},
    {"ON", TYPE_COLOR, Color(1.0f, 0.0f, 0.0f), 0.0f},
    {"UX Phase", TYPE_FLOAT, Color(), 1.5f},
    {"UX Iter", TYPE_FLOAT, Color(), 0.1f},
    {"VY Phase", TYPE_FLOAT, Color(), 2.0f},
    {"VY Iter", TYPE_FLOAT, Color(), 0.1f},
}};

// The descriptor table handed to CreateParameterBlock.
extern const ParamBlockDescID PARAM_DESCRIPTORS[PARAM_COUNT];
