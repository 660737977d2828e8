#pragma once
// Why a path that names no regular file cannot be read as one, in the words every command uses.
#include <sys/stat.h>

namespace standin {

// "it is a folder, not a file", "it is a pipe, not a file", and so on, for a mode that is not
// that of a regular file.
const char* NotAFile(mode_t mode);

}  // namespace standin
