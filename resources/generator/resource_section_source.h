#pragma once
// The C++ source that places a module's resources in its resource section, in the layout the
// host's resource lookup reads (host/module_resource_format.h).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct ModuleResource {
  std::uint16_t type;
  std::uint16_t id;
  std::uint16_t language;
  std::vector<std::uint8_t> data;
};

// Header, directory and data of the section, each resource starting on an 8-byte boundary.
std::vector<std::uint8_t> ResourceSectionBytes(std::span<const ModuleResource> resources);
// A translation unit that defines those bytes inside the section.
std::string ResourceSectionSource(std::span<const std::uint8_t> section);
