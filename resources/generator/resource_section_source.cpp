#include "resources/generator/resource_section_source.h"

#include <cstdio>

#include "host/module_resource_format.h"
#include "resources/generator/byte_writer.h"

namespace {
constexpr std::size_t DATA_ALIGNMENT = 8;

std::size_t AlignUp(std::size_t offset) {
  return (offset + DATA_ALIGNMENT - 1) / DATA_ALIGNMENT * DATA_ALIGNMENT;
}
}  // namespace

std::vector<std::uint8_t> ResourceSectionBytes(std::span<const ModuleResource> resources) {
  ByteWriter out;
  out.U32(MODULE_RESOURCE_MAGIC);
  out.U32(static_cast<std::uint32_t>(resources.size()));
  std::size_t offset =
      sizeof(ModuleResourceHeader) + resources.size() * sizeof(ModuleResourceEntry);
  for (const ModuleResource& resource : resources) {
    offset = AlignUp(offset);
    out.U16(resource.type);
    out.U16(resource.id);
    out.U16(resource.language);
    out.U16(0);
    out.U32(static_cast<std::uint32_t>(offset));
    out.U32(static_cast<std::uint32_t>(resource.data.size()));
    offset += resource.data.size();
  }
  for (const ModuleResource& resource : resources) {
    out.AlignTo(DATA_ALIGNMENT);
    out.Append(resource.data);
  }
  return out.Bytes();
}

std::string ResourceSectionSource(std::span<const std::uint8_t> section) {
  std::string source =
      "// The plug-in's resources, generated from resources/ at build time; do not edit.\n"
      "#include <cstdint>\n\n"
      "namespace {\n"
      "// Found by the host through the module's section headers, never by name.\n"
      "[[gnu::used, gnu::section(\"" +
      std::string(MODULE_RESOURCE_SECTION) +
      "\")]] alignas(8) const std::uint8_t MODULE_RESOURCES[] = {";
  for (std::size_t i = 0; i < section.size(); ++i) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02x,", section[i]);
    source += (i % 16 == 0 ? "\n    " : " ") + std::string(byte);
  }
  source += "\n};\n}  // namespace\n";
  return source;
}
