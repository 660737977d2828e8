#pragma once
// A scope in which ReplacingFile, on the thread that made it, replaces only the own files of
// one folder, opened once when the scope begins: each target is taken as a name in that folder
// (its last component), checked, created, written and renamed relative to the folder's
// descriptor (openat, renameat), and a symlink under the name is refused rather than followed.
// So neither a link swapped in under the name nor the folder swapped for a link between a
// caller's check and the write can lead the write out of the folder. The scope must outlive
// every ReplacingFile opened in it.
//
// On Windows the folder is not held open: targets are refused only when they are symlinks.
#include <string>

#include "host/host_api.h"

namespace standin {

class HOST_API OwnFilesOnly {
 public:
  explicit OwnFilesOnly(const std::string& folder);
  ~OwnFilesOnly();
  OwnFilesOnly(const OwnFilesOnly&) = delete;
  OwnFilesOnly& operator=(const OwnFilesOnly&) = delete;

  // Whether the folder could be opened; false with the one-line reason.
  bool Opened(std::string& error) const;

  // Whether a scope is open on this thread.
  static bool Active();
  // The open scope's folder descriptor on this thread (-1: none, or not held open) and the
  // folder as it was named.
  static int Folder();
  static const std::string& FolderName();

 private:
  std::string name;
  int descriptor = -1;
  int openError = 0;
  const OwnFilesOnly* before;
};

}  // namespace standin
