#pragma once
// Plain value types shared by the host and its plug-ins.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "host/host_api.h"
#include "host/winapi.h"

using SClass_ID = std::uint32_t;

// Signed host time. TICKS_PER_FRAME ticks make one frame at the host's 30 frames per second.
using TimeTick = std::int32_t;
constexpr TimeTick TICKS_PER_SECOND = 4800;
constexpr TimeTick TICKS_PER_FRAME = 160;
constexpr TimeTick TIME_NEG_INFINITY = std::numeric_limits<TimeTick>::min();
constexpr TimeTick TIME_POS_INFINITY = std::numeric_limits<TimeTick>::max();

// A closed span of time. The empty interval (TIME_NEG_INFINITY, TIME_NEG_INFINITY) holds no
// time; any interval whose start lies after its end is empty too.
class Interval {
 public:
  constexpr Interval() = default;
  constexpr Interval(TimeTick s, TimeTick e) : start(s), end(e) {}

  constexpr TimeTick Start() const { return start; }
  constexpr TimeTick End() const { return end; }
  constexpr bool Empty() const {
    return start > end || (start == TIME_NEG_INFINITY && end == TIME_NEG_INFINITY);
  }
  constexpr int InInterval(TimeTick t) const { return !Empty() && start <= t && t <= end; }
  constexpr void SetEmpty() { start = end = TIME_NEG_INFINITY; }
  constexpr void SetInfinite() { start = TIME_NEG_INFINITY, end = TIME_POS_INFINITY; }
  constexpr void SetInstant(TimeTick t) { start = end = t; }

  constexpr Interval operator&(const Interval& o) const {
    if (Empty() || o.Empty()) return Interval(TIME_NEG_INFINITY, TIME_NEG_INFINITY);
    Interval r(std::max(start, o.start), std::min(end, o.end));
    if (r.start > r.end) r.SetEmpty();
    return r;
  }
  constexpr Interval& operator&=(const Interval& o) { return *this = *this & o; }
  constexpr bool operator==(const Interval&) const = default;

 private:
  TimeTick start = TIME_NEG_INFINITY;
  TimeTick end = TIME_NEG_INFINITY;
};

constexpr Interval FOREVER(TIME_NEG_INFINITY, TIME_POS_INFINITY);
constexpr Interval NEVER(TIME_NEG_INFINITY, TIME_NEG_INFINITY);

struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue) : r(red), g(green), b(blue) {}
  // From the packed form 0x00BBGGRR: each channel byte divided by 255.
  constexpr explicit Color(DWORD packed)
      : r(static_cast<float>(packed & 0xFF) / 255.0f),
        g(static_cast<float>((packed >> 8) & 0xFF) / 255.0f),
        b(static_cast<float>((packed >> 16) & 0xFF) / 255.0f) {}

  // Clamps each channel into [0, 1]; a channel that is not a number stays as it is.
  constexpr void ClampMinMax() {
    for (float* c : {&r, &g, &b}) {
      if (*c < 0.0f) *c = 0.0f;
      if (*c > 1.0f) *c = 1.0f;
    }
  }
  constexpr bool operator==(const Color&) const = default;
};

struct ColorA {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
  constexpr bool operator==(const ColorA&) const = default;
};

struct Vector2 {
  float x = 0.0f, y = 0.0f;
  constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  constexpr bool operator==(const Vector3&) const = default;
};

// The host's string.
class CStr {
 public:
  CStr() = default;
  CStr(const char* s) : text(s ? s : "") {}  // NOLINT: implicit, as the host's string is
  CStr(std::string s) : text(std::move(s)) {}  // NOLINT
  CStr& operator=(const char* s) {
    text = s ? s : "";
    return *this;
  }
  const char* data() const { return text.c_str(); }
  const std::string& str() const { return text; }
  std::size_t Length() const { return text.size(); }
  bool operator==(const CStr&) const = default;
  bool operator==(const char* s) const { return text == (s ? s : ""); }

 private:
  std::string text;
};

class Class_ID {
 public:
  constexpr Class_ID() = default;
  constexpr Class_ID(DWORD a, DWORD b) : partA(a), partB(b) {}
  constexpr DWORD PartA() const { return partA; }
  constexpr DWORD PartB() const { return partB; }
  constexpr bool operator==(const Class_ID&) const = default;

 private:
  DWORD partA = 0xFFFFFFFF;
  DWORD partB = 0xFFFFFFFF;
};

// Super-class codes.
constexpr SClass_ID TEXMAP_CLASS_CODE = 0xC10;
constexpr SClass_ID UVGEN_CLASS_CODE = 0xC20;
constexpr SClass_ID PARAMBLOCK_CLASS_CODE = 0x8;

// The material editor's category of 2D texture maps.
extern "C" HOST_API const char TEXMAP_CAT_2D[];

// The host's assertion report: records the failed check and returns.
HOST_API void assert1(int line, const char* file);
