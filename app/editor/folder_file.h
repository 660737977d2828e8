#pragma once
// A file the editor writes at the user's word: named, not given by a path, and kept in the
// folder the editor was started in, so a page can never reach another file of the machine.
#include <string>

namespace lumatide_host {

// The path of name in folder. False with a one-line error when name is no plain file name
// (empty, "." or "..", holding a "/" or a control character, longer than the file system
// takes) or names a symlink, which could lead out of the folder.
bool FileInFolder(const std::string& folder, const std::string& name, std::string& path,
                  std::string& error);

}  // namespace lumatide_host
