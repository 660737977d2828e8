// Build tool: writes the plug-in's resource section source, and for a Windows build the resource
// script with the dialog template file and the banner's .bmp file it names, all from the
// panel's dialog table and the banner painter.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/winapi.h"
#include "resources/generator/banner_picture.h"
#include "resources/generator/dialog_template_bytes.h"
#include "resources/generator/dib_bytes.h"
#include "resources/generator/resource_script.h"
#include "resources/generator/resource_section_source.h"
#include "resources/panel_dialog_table.h"

namespace {
// Writes beside the target and renames, so a failed run leaves no half-written output.
bool WriteFile(const std::filesystem::path& path, std::string_view contents) {
  const std::filesystem::path partial = path.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  return !error;
}

std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s SECTION_SOURCE RESOURCE_SCRIPT DIALOG_FILE BITMAP_FILE\n",
                 argv[0]);
    return 2;
  }
  const std::filesystem::path sectionPath = argv[1], scriptPath = argv[2], dialogPath = argv[3],
                              bitmapPath = argv[4];

  const std::vector<std::uint8_t> dib = DibBytes(PaintBanner());
  const std::vector<std::uint8_t> dialog = DialogTemplateBytes(PANEL_DIALOG, PANEL_CONTROLS);
  const std::vector<ModuleResource> resources = {
      {RESOURCE_DIALOG, PANEL_DIALOG.id, PANEL_DIALOG.language, dialog},
      {RESOURCE_BITMAP, IDB_BANNER, PANEL_DIALOG.language, dib},
  };
  const std::string script =
      ResourceScript(PANEL_DIALOG.language, PANEL_DIALOG.id, dialogPath.filename().string(),
                     IDB_BANNER, bitmapPath.filename().string());
  for (const auto& [path, contents] :
       {std::pair{sectionPath, ResourceSectionSource(ResourceSectionBytes(resources))},
        {scriptPath, script},
        {dialogPath, std::string(AsText(dialog))},
        {bitmapPath, std::string(AsText(BmpFileBytes(dib)))}}) {
    if (!WriteFile(path, contents)) {
      std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.string().c_str());
      return 1;
    }
  }
  return 0;
}
