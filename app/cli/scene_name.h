#pragma once
// A scene file's name as a user gives it, to `scene save` or to the editor's Save: one rule
// for both.
#include <string>

namespace lumatide_host {

constexpr const char* SCENE_EXTENSION = ".lts";

// The file a name stands for: a file name without an extension gets SCENE_EXTENSION; a name
// that names no file ("", "frames/") stays as it is.
std::string SceneFileName(const std::string& name);

// Why name cannot be a scene file's, or "" when it can: a name ending as a picture's does is
// refused, with the scene name it likely meant, and picturesBy, what writes pictures instead:
// "\"x.png\" names a picture, not a scene (did you mean \"x.lts\"? Export writes pictures)".
std::string SceneNameProblem(const std::string& name, const std::string& picturesBy);

}  // namespace lumatide_host
