#include "app/cli/scene_name.h"

#include "app/cli/value_rule.h"
#include "app/output/output_path.h"

namespace lumatide_host {

namespace {
// The endings of pictures, which a scene file's name would only carry by mistake.
bool NamesAPicture(const std::string& extension) {
  for (const char* picture : {".png", ".exr", ".jpg", ".jpeg", ".tif", ".tiff", ".bmp", ".tga", ".hdr"}) {
    if (extension == picture) return true;
  }
  return false;
}
}  // namespace

std::string SceneFileName(const std::string& name) {
  // No file name at all ("", "frames/") is left for the checks of names to refuse.
  const std::size_t slash = name.find_last_of(PATH_SEPARATORS);
  const bool bare = name.size() > (slash == std::string::npos ? 0 : slash + 1);
  return bare && ExtensionOf(name).empty() ? name + SCENE_EXTENSION : name;
}

std::string SceneNameProblem(const std::string& name, const std::string& picturesBy) {
  const std::string ending = ExtensionOf(name);
  if (!NamesAPicture(ending)) return "";
  const std::string stem = name.substr(0, name.size() - ending.size());
  return Quoted(name) + " names a picture, not a scene (did you mean " +
         Quoted(stem + SCENE_EXTENSION) + "? " + picturesBy + " writes pictures)";
}

}  // namespace lumatide_host
