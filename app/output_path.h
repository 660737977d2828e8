#pragma once
// Checks made on an output path before any work, so a bad path costs no render.
#include <string>

// Whether a file can be written at path: its folder exists and is writable, and path is not a
// folder nor a file the user may not write. False with a one-line error otherwise.
bool CheckOutputPath(const std::string& path, std::string& error);
// The extension of path's file name, lower case, with its dot ("" if none).
std::string ExtensionOf(const std::string& path);
