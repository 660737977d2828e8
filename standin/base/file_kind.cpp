/*
 * Picks a fixed phrase for a mode the caller already knows is not a regular file's; a socket, for
 * example, gets the general one.
 */
#include "standin/base/file_kind.h"

namespace standin {

const char* NotAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  return "it is not a regular file";
}

}  // namespace standin
