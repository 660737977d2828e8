#pragma once
// What an output path's name says of the file to write.
#include <cstddef>
#include <string>

namespace lumatide_host {

// What separates the folders of a path: on Windows either slash.
#ifdef _WIN32
constexpr const char* PATH_SEPARATORS = "/\\";
constexpr std::size_t WINDOWS_NAME_MAX = 255;  // a name in a path, as NTFS allows
#else
constexpr const char* PATH_SEPARATORS = "/";
#endif

// The extension of path's file name, lower case, with its dot ("" if none).
std::string ExtensionOf(const std::string& path);

// Whether the system can take path as a name: no part longer than the names its folder allows
// (or NAME_MAX where the folder does not exist yet), the whole shorter than PATH_MAX. False
// with the reason otherwise. Nothing is created.
bool PathFits(const std::string& path, std::string& why);

}  // namespace lumatide_host
