#pragma once
// A scope in which ReplacingFile, on the thread that made it, replaces only a folder's own
// files: a target that is a symlink is refused rather than followed. With the target's name
// checked and renamed over in the same step, a link swapped in under that name between a
// caller's check and the write is replaced itself, never followed out of the folder.
#include "host/host_api.h"

namespace standin {

class HOST_API OwnFilesOnly {
 public:
  OwnFilesOnly();
  ~OwnFilesOnly();
  OwnFilesOnly(const OwnFilesOnly&) = delete;
  OwnFilesOnly& operator=(const OwnFilesOnly&) = delete;

  // Whether a scope is open on this thread.
  static bool Active();

 private:
  bool before;
};

}  // namespace standin
