#pragma once
// A standard (not extended) binary dialog template, read from a resource's bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/host_api.h"

namespace standin {

// A name field of a template: a string, or 0xFFFF followed by an ordinal.
struct TemplateName {
  std::string text;                      // UTF-8; empty for an ordinal or no name
  std::optional<std::uint16_t> ordinal;  // a class atom or a resource id
  bool operator==(const TemplateName&) const = default;
};

struct DialogItemTemplate {
  std::size_t offset = 0;  // where the item starts in the template, on a DWORD boundary
  std::uint32_t style = 0, extendedStyle = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::uint16_t id = 0;
  TemplateName windowClass;
  TemplateName title;
  std::vector<std::uint8_t> creationData;
};

class HOST_API DialogTemplate {
 public:
  std::uint32_t style = 0, extendedStyle = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  TemplateName menu, windowClass;
  std::string title;
  bool hasFont = false;  // DS_SETFONT: the point size and face follow the title
  std::uint16_t pointSize = 0;
  std::string typeface;
  std::vector<DialogItemTemplate> items;
  std::size_t size = 0;  // the bytes from the start to the end of the last item

  // Reads a template; on malformed bytes gives none and says why in error.
  static std::optional<DialogTemplate> Parse(std::span<const std::uint8_t> bytes,
                                             std::string& error);
};

}  // namespace standin
