#pragma once
// A new file beside a target that takes the target's place only once it is complete, so a
// failed or interrupted write never leaves a partial file under the target's name.
#include <cstdio>
#include <string>

#include "host/host_api.h"

class HOST_API ReplacingFile {
 public:
  explicit ReplacingFile(std::string target);
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  // A file that was opened and not committed is removed.
  ~ReplacingFile();

  // Creates the new file; false with a one-line error when it cannot be made.
  bool Open(std::string& error);
  std::FILE* Stream() { return stream; }
  // Flushes the file to disk and renames it over the target.
  bool Commit(std::string& error);

  // From now on SIGINT, SIGTERM and SIGHUP remove the file being written, then end the
  // process as the signal would have.
  static void RemoveOnSignals();

 private:
  void Discard();

  std::string target;
  std::string temporary;
  std::FILE* stream = nullptr;
};
