#include "app/loading/parameter_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/output/srgb.h"

namespace lumatide_host {

namespace {
// A float as its dimension shows it (an angle in degrees), as --set takes it.
ParameterValue ValueAt(IParamBlock& block, int i, TimeTick t, ParamDimension* dim) {
  ParameterValue value;
  Interval valid = FOREVER;
  if (block.ParamType(i) == TYPE_COLOR) {
    Color c;
    block.GetValue(i, t, c, valid);
    value.color = true;
    value.v[0] = c.r, value.v[1] = c.g, value.v[2] = c.b;
  } else {
    block.GetValue(i, t, value.v[0], valid);
    if (dim) value.v[0] = dim->Convert(value.v[0]);
  }
  return value;
}
}  // namespace

std::vector<ParameterRecord> ReadParameters(IParamBlock& block) {
  std::vector<ParameterRecord> records;
  for (int i = 0; i < block.NumParams(); ++i) {
    ParameterRecord r;
    r.index = i;
    r.name = block.ParameterName(i).str();
    r.label = PanelLabel(r.name);
    ParamDimension* dim = block.ParameterDimension(i);
    r.dimension = dim ? dim->DimensionName() : "";
    r.value = ValueAt(block, i, 0, dim);
    // Keys are linear in between, so the value at a key's time is the key's own.
    for (int k = 0; k < block.NumKeys(i); ++k) {
      const TimeTick t = block.KeyTime(i, k);
      r.keys.push_back({t, ValueAt(block, i, t, dim)});
    }
    records.push_back(std::move(r));
  }
  return records;
}

std::string NotNumbersWarning(std::uint64_t count, std::uint64_t of, const char* things,
                              IParamBlock* block, TimeTick t) {
  // The wave is sin(u / uxIter + uxPhase) + cos(v / vyIter + vyPhase): at an iteration of 0
  // it is not defined, and the texture's arithmetic gives no number there.
  static const std::pair<const char*, const char*> DIVISORS[] = {{"UX Iter", "ux-iter"},
                                                                 {"VY Iter", "vy-iter"}};
  std::string cause;
  for (int i = 0; block && i < block->NumParams(); ++i) {
    const std::string name = block->ParameterName(i).str();
    for (const auto& [reported, option] : DIVISORS) {
      if (name != reported || block->ParamType(i) == TYPE_COLOR) continue;
      if (ValueAt(*block, i, t, nullptr).v[0] != 0.0f) continue;
      cause += (cause.empty() ? "" : " and ") + PanelLabel(name) + " (" + option + ")";
    }
  }
  std::string warning = std::to_string(count) + " of " + std::to_string(of) + " " + things +
                        " hold samples that are not numbers";
  if (!cause.empty()) warning += ": " + cause + (cause.find(" and ") == std::string::npos ? " is" : " are") +
                                 " 0, and the wave divides by it";
  return warning;
}

std::string ShownName(const ParameterRecord& r) {
  return r.label == r.name ? r.name : r.label + " (" + r.name + ")";
}

std::string PanelLabel(const std::string& name) {
  // The texture reports its two colors by the names of its inputs' switch, and its
  // iterations shortened; a user knows them by the panel's words.
  static const std::pair<const char*, const char*> LABELS[] = {
      {"OFF", "High"}, {"ON", "Low"}, {"UX Iter", "UX Iterations"}, {"VY Iter", "VY Iterations"}};
  for (const auto& [reported, label] : LABELS) {
    if (name == reported) return label;
  }
  return name;
}

std::string NumberText(float f) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, f);
  return ec == std::errc() ? std::string(text, end) : "nan";
}

std::string HexOf(const ParameterValue& color) {
  if (!color.color) return "";
  std::string hex = "#";
  for (const float c : color.v) {
    if (!(c >= 0.0f && c <= 1.0f)) return "";
    char byte[3];
    std::snprintf(byte, sizeof byte, "%02x",
                  static_cast<unsigned>(std::lround(LinearToSrgb(c) * 255.0)));
    hex += byte;
  }
  return hex;
}

std::string ValueText(const ParameterValue& value) {
  if (!value.color) return NumberText(value.v[0]);
  std::string text = NumberText(value.v[0]) + "," + NumberText(value.v[1]) + "," +
                     NumberText(value.v[2]);
  const std::string hex = HexOf(value);
  return hex.empty() ? text : text + " " + hex;
}

double FrameOf(TimeTick t) {
  return static_cast<double>(t) / TICKS_PER_FRAME;
}

std::string TimeText(TimeTick t) {
  char frame[32];
  std::snprintf(frame, sizeof frame, "%.10g", FrameOf(t));
  return "frame " + std::string(frame) + " (" + std::to_string(t) + " ticks)";
}

}  // namespace lumatide_host
